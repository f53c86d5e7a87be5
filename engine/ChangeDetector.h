// What a frame's drawing changes on the picture the window shows: the frame's calls, kept in order, against
// those of the picture last drawn.
//
// - Equal calls in the same order give the same picture: such a frame need not be drawn, nor shown.
// - Otherwise a pixel outside every call that differs (this frame's and the shown one's) is touched by the
//   same calls in the same order, so it stays as it is: drawing only the rectangles around the calls that
//   differ, each from every call that touches it, gives the picture a whole redraw gives.
// - When what is shown is not known (nothing drawn yet, drawing the list cannot tell, a window exposed or
//   resized) the next frame is drawn whole.
// - Once warm, recording and comparing allocate nothing.
#pragma once
#include <SDL_rect.h>

#include <cstddef>
#include <vector>

#include "engine/DrawCommand.h"

namespace nf {

class ChangeDetector {
public:
    // Dirty rectangles beyond this many are merged into the nearest.
    static constexpr std::size_t maxRectangles = 4;

    // A new frame's calls follow.
    void begin();
    void record(const DrawCommand& command) { commands_.push_back(command); }
    const std::vector<DrawCommand>& commands() const { return commands_; }

    enum class Change { None, Some, Whole };
    // How this frame differs from the picture shown, inside the picture's rectangle (output pixels): not at
    // all, only inside the rectangles (at most maxRectangles, apart), or too much or too unsure to patch (a
    // call drawn by SDL itself touches a changed rectangle, or they cover over half the picture).
    Change compare(const SDL_Rect& picture, std::vector<SDL_Rect>& rectangles) const;

    // This frame's calls are what the window now shows.
    void shown() {
        commands_.swap(shown_);
        known_ = true;
    }
    // What the window shows is not known: the next frame is drawn whole.
    void forget() { known_ = false; }

private:
    // Adds the part of the rectangle inside the picture to the dirty ones, merged with those it meets.
    static void add(std::vector<SDL_Rect>& rectangles, const SDL_Rect& bounds, const SDL_Rect& picture);

    std::vector<DrawCommand> commands_;
    std::vector<DrawCommand> shown_;
    bool known_ = false;
};

}  // namespace nf
