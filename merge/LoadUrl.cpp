/*
 * Passes the link on unchanged to the platform layer's openUrl.
 */
#include "merge/LoadUrl.h"

#include "platform/Phone.h"

void LoadUrl::Load(std::string_view url) { nf::phone::openUrl(url); }
