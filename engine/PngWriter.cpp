#include "engine/PngWriter.h"

#include <zlib.h>

#include <cstring>

namespace nf {

namespace {
// zlib's settings, fixed, so that what it needs is known: zconf.h gives deflate's memory as
// (1 << (windowBits + 2)) + (1 << (memLevel + 9)) bytes, plus its state of a few kilobytes.
constexpr int windowBits = 15, memLevel = 8;
constexpr std::size_t zlibMemory = (std::size_t(1) << (windowBits + 2)) + (std::size_t(1) << (memLevel + 9)) + 16384;
constexpr std::size_t chunkData = 64 * 1024;

void putBigEndian(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value >> 24), at[1] = std::uint8_t(value >> 16), at[2] = std::uint8_t(value >> 8);
    at[3] = std::uint8_t(value);
}

// A chunk of `size` data bytes laid out at `at` (length, type, data), given its CRC after the data.
void sealChunk(std::uint8_t* at, const char (&type)[5], std::size_t size) {
    putBigEndian(at, std::uint32_t(size));
    std::memcpy(at + 4, type, 4);
    putBigEndian(at + 8 + size, std::uint32_t(crc32(0, at + 4, uInt(4 + size))));
}

}  // namespace

// Bump allocation from one block: zlib asks for its few buffers once, when the compressor starts, and
// keeps them through every reset.
struct PngWriter::Arena {
    std::unique_ptr<std::uint8_t[]> bytes{new std::uint8_t[zlibMemory]};
    std::size_t used = 0;

    static voidpf allocate(voidpf self, uInt items, uInt size) {
        auto& arena = *static_cast<Arena*>(self);
        const std::size_t wanted = (std::size_t(items) * size + 15) & ~std::size_t(15);
        if (wanted > zlibMemory - arena.used) return Z_NULL;
        void* block = arena.bytes.get() + arena.used;
        arena.used += wanted;
        return block;
    }
    static void release(voidpf, voidpf) {}
};

PngWriter::PngWriter() = default;

PngWriter::~PngWriter() {
    if (started_) deflateEnd(zlib_.get());
}

bool PngWriter::startCompressor() {
    if (started_) return deflateReset(zlib_.get()) == Z_OK;
    arena_ = std::make_unique<Arena>();
    zlib_ = std::make_unique<z_stream_s>();
    zlib_->zalloc = &Arena::allocate;
    zlib_->zfree = &Arena::release;
    zlib_->opaque = arena_.get();
    started_ = deflateInit2(zlib_.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, memLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    chunk_.resize(8 + chunkData + 4);
    return started_;
}

bool PngWriter::flushChunk(Sink sink, void* context) {
    const std::size_t size = chunkData - zlib_->avail_out;
    zlib_->next_out = chunk_.data() + 8;
    zlib_->avail_out = uInt(chunkData);
    if (size == 0) return true;
    sealChunk(chunk_.data(), "IDAT", size);
    return sink(context, chunk_.data(), 8 + size + 4);
}

bool PngWriter::deflateInput(bool finish, Sink sink, void* context) {
    for (;;) {
        const int result = deflate(zlib_.get(), finish ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR) return false;
        if (finish && result == Z_STREAM_END) return flushChunk(sink, context);
        if (zlib_->avail_out == 0) {
            if (!flushChunk(sink, context)) return false;
        } else if (!finish && zlib_->avail_in == 0) {
            return true;
        }
    }
}

void PngWriter::prepare(int width) {
    if (!started_) startCompressor();
    if (row_.size() < 1 + 3 * std::size_t(width)) row_.resize(1 + 3 * std::size_t(width));
}

const char* PngWriter::write(const PixelRows& picture, Sink sink, void* context) {
    if (picture.width <= 0 || picture.height <= 0) return "the picture is empty";
    if (!startCompressor()) return "the compressor did not start";
    const std::size_t rowBytes = 3 * std::size_t(picture.width);
    if (row_.size() < 1 + rowBytes) row_.resize(1 + rowBytes);

    std::uint8_t head[8 + 8 + 13 + 4];
    std::memcpy(head, "\x89PNG\r\n\x1a\n", 8);
    std::uint8_t* header = head + 8 + 8;
    putBigEndian(header, std::uint32_t(picture.width));
    putBigEndian(header + 4, std::uint32_t(picture.height));
    const std::uint8_t rest[] = {8, 2, 0, 0, 0};  // 8 bits a channel, RGB, deflate, the five filters, no interlace
    std::memcpy(header + 8, rest, sizeof rest);
    sealChunk(head + 8, "IHDR", 13);
    if (!sink(context, head, sizeof head)) return "writing failed";

    // Rows go unfiltered (filter byte 0): the drawn pictures' flat fills and repeated art deflate best as they
    // are, smaller and twice as fast as with the Sub, Up, Average or Paeth filter (bench/CaptureBench.cpp).
    row_[0] = 0;
    std::uint8_t* rgb = row_.data() + 1;
    zlib_->next_out = chunk_.data() + 8;
    zlib_->avail_out = uInt(chunkData);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* from = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, from + 4 * x, 4);
            rgb[3 * x] = std::uint8_t(p >> 16), rgb[3 * x + 1] = std::uint8_t(p >> 8), rgb[3 * x + 2] = std::uint8_t(p);
        }
        zlib_->next_in = row_.data();
        zlib_->avail_in = uInt(1 + rowBytes);
        if (!deflateInput(false, sink, context)) return "writing failed";
    }
    if (!deflateInput(true, sink, context)) return "writing failed";
    std::uint8_t end[12];
    sealChunk(end, "IEND", 0);
    if (!sink(context, end, sizeof end)) return "writing failed";
    return nullptr;
}

}  // namespace nf
