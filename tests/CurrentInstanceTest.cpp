// The engine services' current instance: the newest one made, until it goes; an older one going leaves it be.
#include <gtest/gtest.h>

#include <optional>

#include "engine/CurrentInstance.h"

namespace nf {
namespace {

struct Service {
    Service() { CurrentInstance<Service>::set(*this); }
    ~Service() { CurrentInstance<Service>::clear(*this); }
};

TEST(CurrentInstance, IsTheNewestUntilItGoesAndAnOlderOneGoingLeavesIt) {
    EXPECT_EQ(CurrentInstance<Service>::find(), nullptr);
    std::optional<Service> first(std::in_place);
    EXPECT_EQ(&CurrentInstance<Service>::get(), &*first);
    std::optional<Service> second(std::in_place);
    EXPECT_EQ(CurrentInstance<Service>::find(), &*second);
    first.reset();
    EXPECT_EQ(CurrentInstance<Service>::find(), &*second) << "the older one going leaves the newer current";
    second.reset();
    EXPECT_EQ(CurrentInstance<Service>::find(), nullptr);
}

}  // namespace
}  // namespace nf
