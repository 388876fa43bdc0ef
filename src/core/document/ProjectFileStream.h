#pragma once

// Buffered little-endian byte streams under the project file reader and
// writer. The reader always knows how many bytes are left, so that a count
// read from a file can be checked before anything is allocated for it.

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kavelto {

// Where written bytes go: a vector in memory or a file.
class TByteWriter {
public:
    using TFlush = std::function<void(std::span<const std::uint8_t>)>;

    // bufferBytes: how much is gathered before each flush.
    explicit TByteWriter(TFlush flush, std::size_t bufferBytes = std::size_t(1) << 20);
    TByteWriter(const TByteWriter&) = delete;
    TByteWriter& operator=(const TByteWriter&) = delete;

    void Bytes(const void* data, std::size_t n);
    void Byte(std::uint8_t v) { Put(&v, 1); }
    void Int32(std::int32_t v) { Put(&v, 4); }
    void Double(double v) { Put(&v, 8); }
    void Zeros(std::size_t n);
    // Hands the buffered rest to the flush function.
    void Finish();

private:
    template <class T>
    void Put(const T* v, std::size_t n) {
        static_assert(std::endian::native == std::endian::little, "project files are little-endian");
        if (FEnd - FCur < std::ptrdiff_t(n))
            Drain();
        std::memcpy(FCur, v, n);
        FCur += n;
    }
    void Drain();

    TFlush FFlush;
    std::unique_ptr<std::uint8_t[]> FBuffer;
    std::uint8_t* FCur;
    std::uint8_t* FEnd;
};

// Refills the reader's buffer from a file; returns the bytes read, 0 at the end.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual std::size_t Read(std::uint8_t* to, std::size_t max) = 0;
};

class TByteReader {
public:
    // Reads the bytes of a project in memory.
    explicit TByteReader(std::span<const std::uint8_t> bytes);
    // Reads `size` bytes from a file through a buffer.
    TByteReader(IByteSource& source, std::uint64_t size);
    TByteReader(const TByteReader&) = delete;
    TByteReader& operator=(const TByteReader&) = delete;

    std::uint64_t Remaining() const { return std::uint64_t(FEnd - FCur) + FSourceLeft; }

    // Each read refuses a file that ends before the value.
    void Bytes(void* to, std::size_t n);
    std::uint8_t Byte() {
        std::uint8_t v;
        Get(&v, 1);
        return v;
    }
    std::int32_t Int32() {
        std::int32_t v;
        Get(&v, 4);
        return v;
    }
    double Double() {
        double v;
        Get(&v, 8);
        return v;
    }
    void Skip(std::uint64_t n);

    // A list count: a negative count is an empty list; a count whose entries
    // (at least entryBytes each) cannot fit in the rest of the file refuses
    // the file.
    std::int32_t Count(std::uint64_t entryBytes);
    // Refuses the file unless `bytes` more are there.
    void Need(std::uint64_t bytes) const;

private:
    template <class T>
    void Get(T* v, std::size_t n) {
        if (FEnd - FCur >= std::ptrdiff_t(n)) {
            std::memcpy(v, FCur, n);
            FCur += n;
        } else {
            Bytes(v, n);
        }
    }
    bool Refill();

    const std::uint8_t* FCur;
    const std::uint8_t* FEnd;
    IByteSource* FSource = nullptr;
    std::uint64_t FSourceLeft = 0;
    std::vector<std::uint8_t> FBuffer;
};

// Refuses a file that is not a project or cannot hold what it claims.
[[noreturn]] void RaiseDamagedProjectFile();

} // namespace kavelto
