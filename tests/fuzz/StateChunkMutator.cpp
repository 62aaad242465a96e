// Mutations for the state fuzzer that keep a chunk's length field in step with its XML text.
// A chunk is the magic "VC2!", a little-endian 32-bit text length, the text and a zero byte; the
// restore reads no more text than the length field promises. Plain byte mutations that grow the
// text would leave the old length behind and cut the document short, so most mutations work on
// the bytes after the header and then rewrite the length. One mutation in eight works on the raw
// bytes, header included, so broken headers keep being tried too.

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" std::size_t LLVMFuzzerMutate (std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace
{
constexpr std::size_t headerSize = 8;
constexpr char magic[] = { 'V', 'C', '2', '!' };

bool hasChunkHeader (const std::uint8_t* data, std::size_t size)
{
    return size > headerSize && std::memcmp (data, magic, sizeof (magic)) == 0;
}

void writeLittleEndian32 (std::uint8_t* destination, std::uint32_t value)
{
    for (std::size_t byte = 0; byte < 4; ++byte)
        destination[byte] = static_cast<std::uint8_t> (value >> (8 * byte));
}
} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator (std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                                unsigned int seed)
{
    if (seed % 8 == 0 || maxSize <= headerSize + 1 || ! hasChunkHeader (data, size))
        return LLVMFuzzerMutate (data, size, maxSize);

    auto* const payload = data + headerSize;
    const auto payloadSize = LLVMFuzzerMutate (payload, size - headerSize, maxSize - headerSize);
    const auto endsWithZero = payloadSize > 0 && payload[payloadSize - 1] == 0;
    writeLittleEndian32 (data + 4, static_cast<std::uint32_t> (endsWithZero ? payloadSize - 1 : payloadSize));
    return headerSize + payloadSize;
}
