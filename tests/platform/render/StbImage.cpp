// The PNG reader the tests use to look at saved frames.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
