#include "platform/wipe.h"

#include <algorithm>
#include <cstring>

namespace wipe {

namespace {

#if defined(__x86_64__)
// Each set of registers in a function built for the instructions that reach
// it; run only where the processor has them.
[[gnu::target("avx512f")]] void ClearUpperVectors()
{
    asm volatile(
        "vpxord %%zmm16, %%zmm16, %%zmm16\n\tvpxord %%zmm17, %%zmm17, %%zmm17\n\t"
        "vpxord %%zmm18, %%zmm18, %%zmm18\n\tvpxord %%zmm19, %%zmm19, %%zmm19\n\t"
        "vpxord %%zmm20, %%zmm20, %%zmm20\n\tvpxord %%zmm21, %%zmm21, %%zmm21\n\t"
        "vpxord %%zmm22, %%zmm22, %%zmm22\n\tvpxord %%zmm23, %%zmm23, %%zmm23\n\t"
        "vpxord %%zmm24, %%zmm24, %%zmm24\n\tvpxord %%zmm25, %%zmm25, %%zmm25\n\t"
        "vpxord %%zmm26, %%zmm26, %%zmm26\n\tvpxord %%zmm27, %%zmm27, %%zmm27\n\t"
        "vpxord %%zmm28, %%zmm28, %%zmm28\n\tvpxord %%zmm29, %%zmm29, %%zmm29\n\t"
        "vpxord %%zmm30, %%zmm30, %%zmm30\n\tvpxord %%zmm31, %%zmm31, %%zmm31" ::
            : "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22", "xmm23", "xmm24",
              "xmm25", "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31");
}

[[gnu::target("avx")]] void ClearAvxVectors()
{
    asm volatile("vzeroall" ::
                     : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8",
                       "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
}

void ClearSseVectors()
{
    asm volatile(
        "pxor %%xmm0, %%xmm0\n\tpxor %%xmm1, %%xmm1\n\tpxor %%xmm2, %%xmm2\n\t"
        "pxor %%xmm3, %%xmm3\n\tpxor %%xmm4, %%xmm4\n\tpxor %%xmm5, %%xmm5\n\t"
        "pxor %%xmm6, %%xmm6\n\tpxor %%xmm7, %%xmm7\n\tpxor %%xmm8, %%xmm8\n\t"
        "pxor %%xmm9, %%xmm9\n\tpxor %%xmm10, %%xmm10\n\tpxor %%xmm11, %%xmm11\n\t"
        "pxor %%xmm12, %%xmm12\n\tpxor %%xmm13, %%xmm13\n\tpxor %%xmm14, %%xmm14\n\t"
        "pxor %%xmm15, %%xmm15" ::
            : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
              "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
}
#endif

// Zeroes the buffer past the text: growing within the buffer fills with zeros.
void ZeroTail(std::string& text)
{
    const size_t size = text.size();
    text.resize(text.capacity());
    text.resize(size);
}

}  // namespace

void Registers()
{
#if defined(__x86_64__)
    // What the processor has is read where the runtime keeps it.
    if (__builtin_cpu_supports("avx512f")) ClearUpperVectors();
    if (__builtin_cpu_supports("avx"))
        ClearAvxVectors();
    else
        ClearSseVectors();
#endif
}

void Bytes(void* data, size_t size)
{
    if (data != nullptr && size != 0) explicit_bzero(data, size);
    Registers();
}

void String(std::string& text)
{
    text.resize(text.capacity());
    Bytes(text.data(), text.size());
    text.clear();
    Registers();
}

void Reserve(std::string& text, size_t size)
{
    if (text.capacity() >= size) return;
    std::string grown;
    grown.reserve(std::max(size, 2 * text.capacity()));
    grown.assign(text);
    String(text);
    text.swap(grown);  // the wiped buffer goes with `grown`
}

void Assign(std::string& text, std::string_view value)
{
    // A value inside the text is no longer than it, so the buffer stays then.
    Reserve(text, value.size());
    text.assign(value.data(), value.size());
    ZeroTail(text);
    Registers();
}

void Insert(std::string& text, size_t at, char c)
{
    Reserve(text, text.size() + 1);
    text.insert(at, 1, c);
    Registers();
}

void Erase(std::string& text, size_t at, size_t count)
{
    text.erase(at, count);
    ZeroTail(text);
    Registers();
}

}  // namespace wipe
