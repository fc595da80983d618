/*
 * Moves whole files between disk and memory through C stdio, and unpacks binary values from a byte
 * view. Both Read overloads share one chunked loop and both writers share one open, write and
 * close path that differs only in its mode string.
 */
#include "engine/core/FileIo.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

template <class Bytes>
bool ReadInto(const std::string& path, Bytes& out) {
    File f(std::fopen(path.c_str(), "rb"));
    // A failed open leaves out as it was, while a read error further on leaves it holding the
    // bytes read so far.
    if (!f) return false;
    out.clear();
    // Read in chunks: the size a seek reports is wrong for pipes and files still growing.
    char chunk[64 * 1024];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
        out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    return !std::ferror(f.get());
}

bool WriteWith(const std::string& path, std::string_view bytes, const char* mode) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f) return false;
    const bool all = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close flushes: a full disk shows up here.
    return std::fclose(f) == 0 && all;
}

}  // namespace

bool FileIo::Read(const std::string& path, std::string& out) {
    return ReadInto(path, out);
}

bool FileIo::Read(const std::string& path, std::vector<unsigned char>& out) {
    return ReadInto(path, out);
}

bool FileIo::Write(const std::string& path, std::string_view bytes) {
    return WriteWith(path, bytes, "wb");
}

bool FileIo::Append(const std::string& path, std::string_view bytes) {
    return WriteWith(path, bytes, "ab");
}

bool ByteReader::GetBytes(void* out, size_t size) {
    // Comparing with what is left avoids pos_ + size, which could wrap. With 10 bytes and pos_ at
    // 8, a request for 4 fails (4 > 2) and moves nothing.
    if (size > bytes_.size() - pos_) return false;
    std::memcpy(out, bytes_.data() + pos_, size);
    pos_ += size;
    return true;
}

}  // namespace engine
