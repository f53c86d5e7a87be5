// The software renderer's own drawing of one frame (plain, scaled and mirrored copies, fills and count-down
// sweeps), kept in order and drawn at once in horizontal bands, side by side on a few threads.
//
// - The picture is exactly what running every command in turn over the whole target would give: each band
//   runs, in order, the commands that touch it, clipped to its rows.
// - In a band, whatever lies under an opaque command covering all of the band's clip is not drawn at all
//   (the clear under a full-screen backdrop).
// - A queued texture must live until the queue is drawn; one that goes earlier draws the queue first.
// - Turned copies are drawn as the renderer's own turned copies come out (see TurnedCopy).
// - Threads beside the caller's are woken only for work worth their waking: one for every pixelsPerHelper
//   pixels the queue writes (a small window's frame is drawn faster than the threads would wake).
// - Once warm, queuing and drawing allocate nothing.
#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "engine/ParallelBands.h"
#include "engine/ScaledCopy.h"
#include "engine/SweepFill.h"
#include "engine/TurnedCopy.h"

struct SDL_Surface;

namespace nf {

class Texture;

class DrawQueue {
public:
    // Pixels written (by all commands together) for each thread woken to help the caller draw them.
    static constexpr long pixelsPerHelper = 1L << 19;

    explicit DrawQueue(int threads = ParallelBands::threadsHere());
    ~DrawQueue();
    DrawQueue(const DrawQueue&) = delete;
    DrawQueue& operator=(const DrawQueue&) = delete;

    // Where the following commands draw and the rectangle they stay inside; draws what is queued for
    // another target first.
    void target(SDL_Surface& target, const SDL_Rect& clip);
    // The part `from` of the texture's pixels with its top-left at (x, y), channels times the tint (ARGB).
    void copy(const Texture& texture, const SDL_Rect& from, int x, int y, std::uint32_t tint);
    // A turned copy of the texture's pixels, channels times the tint (ARGB).
    void copy(const Texture& texture, const TurnedCopy& turned, std::uint32_t tint);
    // A scaled or mirrored copy of the texture's pixels, channels times the tint (ARGB).
    void copy(const Texture& texture, const ScaledCopy& scaled, std::uint32_t tint);
    // One colour (ARGB) over the area: an opaque one replaces what is there, a translucent one blends.
    void fill(const SDL_Rect& area, std::uint32_t argb);
    // A sweep of its colour, or of the picture (exactly the area's size) tinted by it.
    void sweep(const Sweep& sweep, const Texture* picture);

    bool empty() const { return commands_.empty(); }
    // Draws what is queued and empties the queue.
    void draw();

    // Called as a texture goes: a queue that still copies from it draws first.
    static void textureGoing(const Texture& texture);

private:
    struct Command {
        const Texture* texture;  // nullptr for a fill
        SDL_Rect visible;        // the target pixels it writes, inside the clip
        SDL_Rect from;
        int x, y;
        std::uint32_t colour;  // a copy's tint, a fill's colour
        bool covers;           // writes every visible pixel opaquely, whatever lay under it
        int turned = -1;       // a turned copy's place in turned_
        int sweep = -1;        // a sweep's place in sweeps_
        int scaled = -1;       // a scaled copy's place in scaled_
    };
    static void drawBand(void* queue, int band);
    void drawBand(int band) const;
    void push(const Command& command);

    ParallelBands threads_;
    std::vector<Command> commands_;
    std::vector<TurnedCopy> turned_;
    std::vector<Sweep> sweeps_;
    std::vector<ScaledCopy> scaled_;
    SDL_Surface* target_ = nullptr;
    SDL_Rect clip_{0, 0, 0, 0};
    long pixels_ = 0;      // written by what is queued
    std::uint64_t batch_;  // stamped on queued textures; unique among all queues' batches
};

}  // namespace nf
