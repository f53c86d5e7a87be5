// Draws the game's picture: in the window, letterboxed to 9:16 at the window's full pixel density, or
// headless into an off-screen 1080 x 1920 picture, only in frames that someone looks at (a screen capture).
//
// Every drawing call takes reference screen pixels (1080 x 1920, origin bottom-left, y up, as Camera and
// Input count) and works only while a frame is being drawn: in the world pass, in a UI pass, or in a GUI hook.
// Art and text are rasterised at the pixel size they are drawn at, so they stay sharp at any window size.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ChangeDetector.h"
#include "engine/Color.h"
#include "engine/DrawCommand.h"
#include "engine/Fonts.h"
#include "engine/Letterbox.h"
#include "engine/PixelRows.h"
#include "engine/Rect.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;

namespace nf {

class DrawQueue;
class SvgArt;
class Text;
class Window;

struct DrawOptions {
    float rotation = 0;          // degrees counter-clockwise, about the pivot
    Vec2 pivot{0.5f, 0.5f};      // the point of the destination rectangle it turns about, 0..1 from bottom-left
    Color tint = Color::white;   // multiplies the picture's colours, alpha included
    Rect source{0, 0, 1, 1};     // the part of the picture drawn, 0..1 from its bottom-left
    bool flipX = false;
    bool flipY = false;
};

class Renderer {
public:
    static Renderer& current();

    // Draws into the window, or off-screen when there is none.
    explicit Renderer(Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The picture fills the rectangle; rotated about the pivot, tinted, optionally only a part of it.
    void drawTexture(const Texture& texture, const Rect& destination, const DrawOptions& options = {});
    // SVG art, rasterised at the size it covers on the screen; a placeholder draws as a magenta rectangle.
    void drawArt(SvgArt& art, const Rect& destination, const DrawOptions& options = {});
    void fillRect(const Rect& destination, const Color& color, float rotation = 0, Vec2 pivot = {0.5f, 0.5f});
    // A count-down cover straight onto the software renderer's target: the part of the rectangle swept
    // clockwise from the top through amount (0..1) x 360 degrees, of the colour, or of the picture (as large
    // as the rectangle on the output) tinted by it. False where it cannot be drawn so; SDL draws it then.
    bool sweepDirectly(const Rect& area, float amount, const Color& color, const Texture* picture);
    // Text at an anchor: the text's alignment says which end (or its middle) is there; vertically the
    // anchor is the middle of its capitals and digits. Turns about the anchor.
    void drawText(Text& text, Vec2 anchor, const Color& color, float rotation = 0);

    // Art by path under the assets folder, loaded (and, if bad, logged) on first ask.
    SvgArt& art(std::string_view path) { return textures_.svg(path); }
    Fonts& fonts() { return fonts_; }

    // User-interface passes draw after the world, lowest order first (equal orders in the order added).
    // A pass must not add or remove passes while it draws.
    using UiPass = std::function<void(Renderer&)>;
    int addUiPass(int order, UiPass pass);
    void removeUiPass(int id);

    // The colour of the picture behind everything the world draws; the bars stay black.
    Color background = Color::black;
    // Headless, draw every frame, not only those with a capture: for benchmarks and tests of drawing.
    void setAlwaysDraw(bool always) { alwaysDraw_ = always; }
    // A frame whose drawing calls are those of the picture shown is neither drawn nor shown, and one that
    // differs is drawn again only around the calls that differ (ChangeDetector); on in a window. From the
    // next frame on.
    void setSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
    // What the window shows is not what was drawn last (exposed, resized, shown again): the next frame is
    // drawn whole.
    void redrawWhole() { changes_.forget(); }

    // Plain one-to-one copies and fills are drawn straight onto the software renderer's target, in bands on
    // several threads (the default); off, they go through the renderer's own blend, the yardstick
    // benchmarks and look tests compare with. From the next frame on.
    void setDirectBlits(bool direct) { directBlits_ = direct; }

    bool drawing() const { return drawing_; }
    // Frames whose picture was drawn, whole or in part.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Of those, the frames drawn only in part, around what changed.
    std::uint64_t framesPatched() const { return framesPatched_; }
    // Frames drawn: the clock by which cached pictures age, so that headless, where only captures are drawn,
    // a capture finds the art of the one before.
    std::uint64_t frame() const { return frame_; }
    // Where the picture sits in the output, in output pixels.
    const Letterbox& letterbox() const { return letterbox_; }
    // The SDL renderer; headless, the off-screen picture and its software renderer are made on first need.
    SDL_Renderer* sdlRenderer();
    // The SDL renderer, to draw with it directly in this frame: what was drawn straight onto its target
    // so far lands first.
    SDL_Renderer* sdlToDrawWith();
    // What this frame drew (the picture only, no bars), valid until drawing goes on: the software renderer's
    // target where it lies, else read back into a buffer kept for it; empty if nothing was drawn or it
    // cannot be read (logged).
    PixelRows drawnPicture();
    // Where the picture is drawn when the renderer draws into memory of its own (its rows may hold an older
    // picture); empty where it does not.
    PixelRows pictureRows();

    // The frame, called by the runtime: begin (returns whether this frame is drawn), UI passes, end. While
    // unchanged frames are skipped, the calls are kept and drawn (or not) at the end, or as soon as the
    // picture is read or SDL is drawn with directly.
    bool beginFrame(bool captureWanted);
    void drawUi();
    void endFrame();

    // Makes what drawing would need and draws nothing: from beginPreparing() (false when nothing can be drawn)
    // to endPreparing(), outside a drawn frame, the drawing calls rasterise art and text at the size they would
    // be drawn at, make the renderer's own textures of the copies it would draw itself, and stop there.
    // Shown: what the world shows now (its backdrop is there all along), whatever its size. Small: the small
    // pictures of everything else, pooled clones and the interface, which cost little to keep; their large
    // ones come and go with panels, and a hidden full-screen panel would hold megabytes for nothing.
    enum class Preparing { No, Shown, Small };
    bool beginPreparing(Preparing what);
    void endPreparing();
    Preparing preparing() const { return preparing_; }
    // A preparation that may take only so long (seconds, from beginPreparing(); 0: as long as it takes): art and
    // text asked for once the time is up are left for later, but only once it has rasterised some art, so
    // that a preparation repeated until preparedAll() makes everything, a part each time.
    void limitPreparing(double seconds) { preparingSeconds_ = seconds; }
    bool preparedAll() const { return preparedAll_; }
    // In a preparation: whether what is asked for now is left for later (remembered for preparedAll()).
    bool preparingTimeIsUp();

private:
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const;
    };
    struct Pass {
        int id;
        int order;
        UiPass draw;
    };
    // A copy of the texture, its source, target, turn, flip and tint filled in.
    void copy(const Texture& texture, DrawCommand& c);
    // Kept for the change detector and drawn now, or only kept while the frame is recorded.
    void issue(const DrawCommand& c);
    void run(const DrawCommand& c);
    void drawCopy(const Texture& texture, const DrawCommand& c);
    void drawFill(const DrawCommand& c);
    // A one-to-one copy, plain or turned, queued for the software renderer's target; false if it is not one.
    bool blit(const Texture& texture, const DrawCommand& c);
    // An unturned copy, scaled or mirrored, queued for the software renderer's target; false if it cannot be.
    bool blitScaled(const Texture& texture, const DrawCommand& c);
    // Whether the copy is drawn straight onto the target when the frame draws directly.
    bool drawnDirectly(const Texture& texture, const DrawCommand& c) const;
    // The picture's bars black and its clip set: the start of a frame drawn whole.
    void beginWhole();
    // Draws the recorded calls, as the change detector finds them: not at all, around what changed, or whole
    // (always when the frame goes on being drawn after this).
    void drawRecorded(bool frameEnds);
    // Called as a texture goes: a recorded frame that copies from it is drawn first.
    friend class Texture;
    static void textureGoing(const Texture& texture);
    SDL_Rect pictureRect() const { return {letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height}; }
    // Drawing calls do their work: in a drawn frame, or while preparing.
    bool drawsOrPrepares() const { return drawing_ || preparing_ != Preparing::No; }
    // The letterbox of the renderer's output, whose size it gives; false when it has no picture (a minimised
    // window).
    bool fitLetterbox(SDL_Renderer* r, int& w, int& h);
    // An unturned fill queued for the software renderer's target; false if it cannot be.
    bool fillDirectly(const SDL_FRect& area, const Color& color);
    SDL_Surface* blitTarget();
    // This frame's queue of direct drawing, ready for the next command; nullptr when the renderer's own
    // blend draws.
    DrawQueue* directQueue();
    // Before the renderer itself draws or the picture is read.
    void drawQueued();

    Window* window_;
    // Declared before everything that owns textures, so that they go first.
    SurfacePtr offscreen_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> offscreenRenderer_;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<DrawQueue> queue_;
    SDL_Surface* directTarget_ = nullptr;  // this frame's, when it draws directly
    bool sdlDrew_ = false;                 // the renderer has drawing of its own not yet on the target
    bool offscreenFailed_ = false;
    // Drawing with the CPU into a surface, which plain copies are blitted onto directly.
    bool software_ = false;
    TextureCache textures_;
    Fonts fonts_;
    std::unique_ptr<Texture> white_;  // one pixel, for rotated fills
    std::vector<std::uint8_t> readBack_;  // the drawn picture, where the renderer does not draw into memory
    std::vector<Pass> passes_;
    int nextPassId_ = 1;
    Letterbox letterbox_ = Letterbox::fit(int(Screen::width), int(Screen::height));
    bool alwaysDraw_ = false;
    bool directBlits_ = true;
    bool drawing_ = false;
    Preparing preparing_ = Preparing::No;
    double preparingSeconds_ = 0;
    std::uint64_t preparingSince_ = 0;  // SDL's performance counter at beginPreparing()
    bool preparingMade_ = false;        // this preparation has rasterised art
    bool preparedAll_ = true;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesPatched_ = 0;
    std::uint64_t frame_ = 0;

    ChangeDetector changes_;
    bool skipUnchanged_ = window_ != nullptr;
    bool detecting_ = false;   // this frame's calls go to the change detector
    bool recording_ = false;   // and are not drawn yet
    bool unrecorded_ = false;  // this frame drew with SDL directly, which the detector cannot tell
    enum class Shown { Nothing, Rectangles, Whole };
    Shown toShow_ = Shown::Nothing;
    std::vector<SDL_Rect> dirty_;  // where a patched frame was drawn
    SDL_Rect clip_{0, 0, 0, 0};    // what the direct queue's commands stay inside: the picture, or a dirty rectangle
    // The target the shown picture lies in, which a new window surface replaces.
    const SDL_Surface* shownTarget_ = nullptr;
    const void* shownPixels_ = nullptr;
};

}  // namespace nf
