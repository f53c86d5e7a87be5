// Screenshots: PNG files of the picture drawn in the frame they were asked for, written at its end, and a
// copy of the picture kept in memory for showing it again. Headless, asking for one makes that frame drawn.
//
// Guarantees:
//   - each file is replaced whole, never seen half written (engine/WholeFile.h); one that cannot be
//     written is logged, and play goes on;
//   - once prepared (or once the first capture is done), capturing a picture of the same size asks the heap
//     for nothing: requests are held in fixed slots, the picture is encoded from where it was drawn
//     (engine/PngWriter.h) straight into the file, and the kept copy is drawn over the last one.
#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/PngWriter.h"
#include "engine/Texture.h"
#include "engine/Vec2.h"

namespace nf {

class Renderer;

class ScreenCapture {
public:
    // Captures asked for in one frame beyond this many are refused (logged).
    static constexpr int maxRequestsAFrame = 8;

    static ScreenCapture& current();
    ScreenCapture();
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // Written at the end of this frame (or of the next, if this one's picture is already done). With a
    // size (reference pixels), a copy of the picture scaled to it, as the renderer scales the picture to the
    // output, becomes keptPicture(). A name longer than PATH_MAX is refused (logged).
    static void captureScreenshot(const std::filesystem::path& file, Vec2 keptSize = {});

    // The copy of the last capture that asked for one; null until then. The same texture is drawn over by
    // later such captures of the same size.
    std::shared_ptr<const Texture> keptPicture() const { return kept_; }

    // Captures keeping a copy of this size will come (the lost game's, for its panel): the copy is made ahead.
    void expectKept(Vec2 keptSize) { expectedKept_ = keptSize; }
    // Called by the runtime when it prepares what drawing will need: makes ahead what a capture will need,
    // the encoder's memory and the expected copy, so that the first capture asks the heap for nothing either.
    void prepare(Renderer& renderer);

    bool pending() const { return requests_ > 0; }
    // Frames whose picture was captured so far.
    std::uint64_t framesCaptured() const { return framesCaptured_; }
    // Called by the runtime at the end of the frame, before the picture is shown.
    void endFrame(Renderer& renderer);

private:
    struct Request {
        char file[PATH_MAX];
        Vec2 keptSize;
    };
    void keep(Renderer& renderer, const PixelRows& picture, Vec2 keptSize);
    // The kept copy of this size, made or made again for the output's scale; false if it cannot be had.
    bool keptOfSize(Renderer& renderer, Vec2 keptSize);
    // drawnView_ over these rows.
    void viewDrawn(const PixelRows& picture);

    std::array<Request, maxRequestsAFrame> request_{};
    int requests_ = 0;
    std::uint64_t framesCaptured_ = 0;
    PngWriter png_;
    std::shared_ptr<Texture> kept_;
    // SDL's scaling takes surfaces of one format: the drawn picture and the kept pixels, both seen as XRGB.
    SurfacePtr drawnView_;
    SurfacePtr keptView_;
    Vec2 expectedKept_;
};

}  // namespace nf
