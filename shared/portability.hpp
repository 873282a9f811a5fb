#pragma once
// What differs between compilers and platforms, in one place; every other
// file uses these names and spells no compiler extension itself.

// Symbol export. BLEND_EXPORT marks what a shared library offers to whoever
// loads or links it: a module's gateway, a host library's operations.
// Everything else stays inside the library that defines it. On Windows the
// mark goes on the declarations that the defining library compiles; a
// library or program that only calls the function reaches it through the
// import library, so the same declaration serves both sides.
#if defined(_WIN32)
#define BLEND_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define BLEND_EXPORT __attribute__((visibility("default")))
#else
#define BLEND_EXPORT
#endif
