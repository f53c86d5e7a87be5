/*
 * Gives a clip's name by reference, a static empty string without data.
 */
#include "engine/AudioClip.h"

namespace nf {

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

}  // namespace nf
