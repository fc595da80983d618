#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Whole-file reads and writes over C stdio. The engine reads and writes files only through these,
/// so no build links the C++ stream library (it is a large part of a WebAssembly download).
namespace FileIo {

/// Reads the whole file into out (replacing it); false when it cannot be opened or read to its end.
bool Read(const std::string& path, std::string& out);
bool Read(const std::string& path, std::vector<unsigned char>& out);

/// Writes bytes as the whole file, replacing what was there; false unless every byte was written
/// and the file closed cleanly. Not atomic: stores that must survive a crash mid-write use
/// FileStore's temp-file-and-rename instead.
bool Write(const std::string& path, std::string_view bytes);
/// Appends bytes to the file, creating it; false unless every byte was written.
bool Append(const std::string& path, std::string_view bytes);

}  // namespace FileIo

/// Little-endian fixed-size values packed into a byte string, for the engine's binary files.
class ByteWriter {
  public:
    template <class T>
    void Put(const T& v) {
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void PutBytes(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

/// Reads what ByteWriter wrote; every Get fails once the bytes run out.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& v) {
        return GetBytes(&v, sizeof v);
    }
    bool GetBytes(void* out, size_t size);

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace engine
