// The phone bridge of the desktop and browser builds: it records every call in order, and when a share sheet
// would open it shares through the device instead: the text to the clipboard, the picture offered.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Phone.h"

namespace nf::phone {

class DesktopPhoneBridge : public PhoneBridge {
public:
    enum class Operation { FindClass, NewObject, CallMethod, GetStaticField, CallStaticMethod };
    struct Call {
        Operation operation;
        std::string owner;   // the class, or for a call on an object what describe() says of it
        std::string member;  // the method or field; empty for FindClass and NewObject
        std::vector<Value> arguments;
    };

    // Hears every share after the device took it (text to the clipboard), to show the player a notice; the
    // picture is the file the share offered, empty when it named none.
    std::function<void(const std::string& text, const std::filesystem::path& picture)> onShared;

    const std::vector<Call>& calls() const { return calls_; }
    // A string in quotes; an object as where it came from: "android.content.Intent" for a class,
    // "android.content.Intent#2" for an instance, "android.content.Intent.EXTRA_TEXT" for a static field,
    // "android.net.Uri.parse#3" for the result of a static call.
    std::string describe(const Value& value) const;

    Value findClass(std::string_view className) override;
    Value newObject(const Value& javaClass, std::initializer_list<Value> arguments) override;
    Value callMethod(const Value& object, std::string_view method, std::initializer_list<Value> arguments) override;
    Value getStaticField(const Value& javaClass, std::string_view field) override;
    Value callStaticMethod(const Value& javaClass, std::string_view method,
                           std::initializer_list<Value> arguments) override;

private:
    struct Entry {
        std::string label;
        Object chooserOf;        // set on what createChooser made: the intent it offers
        std::string extraText;   // what putExtra gave an intent under EXTRA_TEXT
        std::string stream;      // the link that putExtra gave an intent under EXTRA_STREAM
        std::string text;        // the text a Uri was parsed from
    };
    Object remember(std::string label);
    Entry* entry(const Value& value);
    void record(Operation operation, std::string owner, std::string_view member,
                std::initializer_list<Value> arguments);
    void share(const std::string& text, const std::string& stream);

    std::vector<Entry> objects_;
    std::vector<Call> calls_;
};

// The build's own bridge, for whoever shows its notices.
DesktopPhoneBridge& desktopBridge();

}  // namespace nf::phone
