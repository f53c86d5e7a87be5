// The phone beyond the runtime: a bridge to the phone's own classes, through which the share sheet is built,
// and the link opener.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace nf::phone {

// A reference to an object (or class) on the phone's side; id 0 is null.
struct Object {
    std::uint32_t id = 0;
    bool operator==(const Object&) const = default;
};
// What goes in and out of the bridge; nothing (monostate) is what a call without a result gives.
using Value = std::variant<std::monostate, std::string, Object>;

class PhoneBridge {
public:
    virtual ~PhoneBridge() = default;
    virtual Value findClass(std::string_view className) = 0;
    virtual Value newObject(const Value& javaClass, std::initializer_list<Value> arguments) = 0;
    virtual Value callMethod(const Value& object, std::string_view method, std::initializer_list<Value> arguments) = 0;
    virtual Value getStaticField(const Value& javaClass, std::string_view field) = 0;
    virtual Value callStaticMethod(const Value& javaClass, std::string_view method,
                                   std::initializer_list<Value> arguments) = 0;
};

// The bridge in use: the build's own unless one was installed.
PhoneBridge& bridge();
// Installs another bridge (tests record with their own); nullptr puts the build's own back.
void setBridge(PhoneBridge* bridge);

// Opens an https:// link in the browser; anything else is refused with a log line. Without a window (a
// headless run) the link is only logged.
void openUrl(std::string_view url);

}  // namespace nf::phone
