// Writing pictures of the screen: binary PPM and PNG (through libpng), from
// W x H RGB triples, rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PictureFormat { Png, Ppm };

// Writes the picture through a temporary beside it (tools/temporary_file.h);
// on failure returns false with the reason in `error` and leaves no partial
// file behind.
bool WritePicture(const std::string& path, PictureFormat format, int width, int height,
                  const std::vector<uint8_t>& rgb, std::string& error);

// Reads a PNG written by WritePicture (8-bit RGB); false when it cannot.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);
