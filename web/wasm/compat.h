// Read before every source of the wasm build: what emscripten's C library
// (no glibc) and its C++ library (libc++ 14) lack that the native sources
// use. The page's inputs are small: the memory tuning has nothing to do.
#pragma once
#include <malloc.h>

#include <cstddef>
#include <memory>
#include <type_traits>

#ifndef M_TOP_PAD
#define M_TOP_PAD (-2)
#endif
inline int malloc_trim(std::size_t) { return 0; }

// The crew's spin wait has no x86 pause here; there is one thread anyway.
#define __builtin_ia32_pause() ((void)0)

#ifndef __cpp_lib_smart_ptr_for_overwrite
namespace std {
template <class T>
  requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t size) {
  return unique_ptr<T>(new remove_extent_t<T>[size]);
}
template <class T>
  requires(!is_array_v<T>)
unique_ptr<T> make_unique_for_overwrite() {
  return unique_ptr<T>(new T);
}
}  // namespace std
#endif
