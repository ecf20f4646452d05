// orvane-hack-xml FILE: writes the hack's settings description to FILE, whole
// or not at all (a file beside it, renamed when complete).
#include <cstdio>
#include <string>

#include "hack/hack_description.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: orvane-hack-xml FILE\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    const std::string part = path + ".part";
    const std::string text = HackDescription();
    std::FILE* file = std::fopen(part.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        std::fprintf(stderr, "orvane-hack-xml: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
