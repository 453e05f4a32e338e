#pragma once
// For builds with AddressSanitizer: TermList and AtomList keep their block
// addresses as bytes at offsets that are not a multiple of eight, which the
// leak check does not read as pointers unless told to. Each program whose
// tables outlive main (evo, and the test programs that fill them) defines
// the leak check's defaults once, with EVO_LEAK_CHECK_DEFAULTS in one unit.
#if defined(__SANITIZE_ADDRESS__)
#define EVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EVO_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef EVO_ADDRESS_SANITIZER
#define EVO_LEAK_CHECK_DEFAULTS \
  extern "C" const char* __lsan_default_options() { return "use_unaligned=1"; }
#else
#define EVO_LEAK_CHECK_DEFAULTS
#endif
