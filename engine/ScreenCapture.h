// Screenshots: PNG files of the picture drawn in the frame they were asked for, written at its end.
// Headless, asking for one makes that frame drawn.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace nf {

class Renderer;

class ScreenCapture {
public:
    static ScreenCapture& current();
    ScreenCapture();
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // Written at the end of this frame (or of the next, if this one's picture is already done); replaced
    // whole, never seen half written. A file that cannot be written is logged.
    static void captureScreenshot(const std::filesystem::path& file);

    bool pending() const { return !requests_.empty(); }
    // Frames whose picture was captured so far.
    std::uint64_t framesCaptured() const { return framesCaptured_; }
    // Called by the runtime at the end of the frame, before the picture is shown.
    void endFrame(Renderer& renderer);

private:
    std::vector<std::filesystem::path> requests_;
    std::uint64_t framesCaptured_ = 0;
};

}  // namespace nf
