#include "platform/wipe.h"

#include <algorithm>
#include <cstring>

namespace wipe {

namespace {

// Zeroes the buffer past the text: growing within the buffer fills with zeros.
void ZeroTail(std::string& text)
{
    const size_t size = text.size();
    text.resize(text.capacity());
    text.resize(size);
}

}  // namespace

void Bytes(void* data, size_t size)
{
    if (data != nullptr && size != 0) explicit_bzero(data, size);
}

void String(std::string& text)
{
    text.resize(text.capacity());
    Bytes(text.data(), text.size());
    text.clear();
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
}

void Insert(std::string& text, size_t at, char c)
{
    Reserve(text, text.size() + 1);
    text.insert(at, 1, c);
}

void Erase(std::string& text, size_t at, size_t count)
{
    text.erase(at, count);
    ZeroTail(text);
}

}  // namespace wipe
