// PNG files of drawn pictures: 8-bit RGB, encoded row by row from 32-bit pixels where they lie, with every
// buffer kept from one picture to the next.
//
// Guarantees:
//   - the file decodes to exactly the picture's red, green and blue (lossless, no interlace);
//   - once a picture has been encoded, encoding another no wider asks the heap for nothing: zlib's state
//     lives in memory the writer keeps (sized once, for the writer's fixed settings, as zlib.h documents),
//     rows are converted and filtered in kept buffers, and the file goes out in whole chunks of a kept buffer;
//   - a sink that refuses bytes stops the encoding, which then reports it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/PixelRows.h"

struct z_stream_s;

namespace nf {

class PngWriter {
public:
    // Takes the next bytes of the file; false stops the encoding.
    using Sink = bool (*)(void* context, const std::uint8_t* bytes, std::size_t size);

    PngWriter();
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // nullptr when the whole file went to the sink, else why not (a lasting text).
    const char* write(const PixelRows& picture, Sink sink, void* context);
    // Makes ahead what encoding a picture this wide needs, so that even the first asks the heap for nothing.
    void prepare(int width);

private:
    struct Arena;
    bool startCompressor();
    // The chunk buffer's data so far as an IDAT chunk, to the sink.
    bool flushChunk(Sink sink, void* context);
    // Deflates the stream's input, flushing whole chunks; `finish` ends the stream.
    bool deflateInput(bool finish, Sink sink, void* context);

    std::unique_ptr<Arena> arena_;
    std::unique_ptr<z_stream_s> zlib_;
    bool started_ = false;
    std::vector<std::uint8_t> row_;    // a row as the file has it: its filter byte, then RGB
    std::vector<std::uint8_t> chunk_;  // length, type, data and room for the CRC of one IDAT chunk
};

}  // namespace nf
