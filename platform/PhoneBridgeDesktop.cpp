/*
 * Every call is noted in calls_, and those that yield something answer with an object whose id is
 * its place in objects_. A share is pieced together across entries: parse keeps the link's text,
 * putExtra puts text and link on the intent, createChooser remembers the intent, and startActivity
 * with that chooser sends both to share(). Entries are not removed, so an id stays good as long as
 * the bridge.
 */
#include "platform/PhoneBridgeDesktop.h"

#include <SDL.h>

#include "engine/Log.h"
#include "platform/Device.h"

namespace nf::phone {

namespace {
constexpr std::string_view kExtraTextSuffix = ".EXTRA_TEXT";
constexpr std::string_view kExtraStreamSuffix = ".EXTRA_STREAM";
constexpr std::string_view kFileScheme = "file://";
}  // namespace

DesktopPhoneBridge& desktopBridge() {
    static DesktopPhoneBridge bridge;
    return bridge;
}

Object DesktopPhoneBridge::remember(std::string label) {
    objects_.push_back({std::move(label), {}, {}, {}, {}});
    // Read after the push, so the first object gets id 1 at index 0, and id 0 remains free to mean
    // null.
    return {std::uint32_t(objects_.size())};
}

// Gives nullptr for text, for an empty value and for an id that was not handed out. The pointer
// lasts only until the next remember(), which may move the entries.
DesktopPhoneBridge::Entry* DesktopPhoneBridge::entry(const Value& value) {
    const Object* object = std::get_if<Object>(&value);
    if (!object || object->id == 0 || object->id > objects_.size()) return nullptr;
    return &objects_[object->id - 1];
}

std::string DesktopPhoneBridge::describe(const Value& value) const {
    if (const auto* text = std::get_if<std::string>(&value)) return '"' + *text + '"';
    const auto* object = std::get_if<Object>(&value);
    if (!object || object->id == 0 || object->id > objects_.size()) return "null";
    return objects_[object->id - 1].label;
}

void DesktopPhoneBridge::record(Operation operation, std::string owner, std::string_view member,
                                std::initializer_list<Value> arguments) {
    // The arguments are copied into a vector, since an initializer_list does not outlive the call.
    calls_.push_back({operation, std::move(owner), std::string(member), arguments});
}

Value DesktopPhoneBridge::findClass(std::string_view className) {
    record(Operation::FindClass, std::string(className), {}, {});
    return remember(std::string(className));
}

Value DesktopPhoneBridge::newObject(const Value& javaClass, std::initializer_list<Value> arguments) {
    const std::string className = describe(javaClass);
    record(Operation::NewObject, className, {}, arguments);
    // The number is the id the object is about to get: with one class remembered before it, the
    // instance is labelled #2.
    return remember(className + '#' + std::to_string(objects_.size() + 1));
}

Value DesktopPhoneBridge::callMethod(const Value& object, std::string_view method,
                                     std::initializer_list<Value> arguments) {
    record(Operation::CallMethod, describe(object), method, arguments);
    const Value* first = arguments.size() > 0 ? arguments.begin() : nullptr;
    // The key is known by its label, as getStaticField made it. A plain string does not match,
    // because describe() ends it with a quote.
    if (method == "putExtra" && arguments.size() == 2 && describe(*first).ends_with(kExtraTextSuffix)) {
        const auto* text = std::get_if<std::string>(first + 1);
        if (Entry* intent = entry(object); intent && text) intent->extraText = *text;
    }
    if (method == "putExtra" && arguments.size() == 2 && describe(*first).ends_with(kExtraStreamSuffix)) {
        const Entry* uri = entry(first[1]);
        // An object that did not come from parse has no text, which leaves the stream empty and
        // the share without a picture.
        if (Entry* intent = entry(object); intent && uri) intent->stream = uri->text;
    }
    if (method == "startActivity" && first) {
        const Entry* chooser = entry(*first);
        // Only a chooser leads to a share; starting anything else is recorded and no more.
        if (chooser && chooser->chooserOf.id != 0) {
            const Entry& intent = objects_[chooser->chooserOf.id - 1];
            share(intent.extraText, intent.stream);
        }
    }
    return {};
}

Value DesktopPhoneBridge::getStaticField(const Value& javaClass, std::string_view field) {
    const std::string className = describe(javaClass);
    record(Operation::GetStaticField, className, field, {});
    return remember(className + '.' + std::string(field));
}

Value DesktopPhoneBridge::callStaticMethod(const Value& javaClass, std::string_view method,
                                           std::initializer_list<Value> arguments) {
    const std::string className = describe(javaClass);
    record(Operation::CallStaticMethod, className, method, arguments);
    const Object result = remember(className + '.' + std::string(method) + '#' + std::to_string(objects_.size() + 1));
    if (method == "createChooser" && arguments.size() > 0)
        if (const auto* intent = std::get_if<Object>(arguments.begin()))
            objects_[result.id - 1].chooserOf = *intent;
    if (method == "parse" && arguments.size() > 0)
        if (const auto* text = std::get_if<std::string>(arguments.begin())) objects_[result.id - 1].text = *text;
    return result;
}

// Without a video subsystem (a headless run) there is no clipboard; the notice still goes out.
void DesktopPhoneBridge::share(const std::string& text, const std::string& stream) {
    std::filesystem::path picture;
    if (stream.starts_with(kFileScheme)) picture = stream.substr(kFileScheme.size());
    if (SDL_WasInit(SDL_INIT_VIDEO)) device::share(text, picture);
    Log::info("shared: " + text);
    if (onShared) onShared(text, picture);
}

}  // namespace nf::phone
