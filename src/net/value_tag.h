#pragma once

// The one-byte tags that open each value of the value store.
namespace ValueTag {
constexpr char NUL = 'n';
constexpr char FALSE = 'f';
constexpr char TRUE = 't';
constexpr char INT = 'i';
constexpr char UINT = 'u';
constexpr char REAL = 'd';
constexpr char TEXT = 's';
constexpr char LIST = 'a';
constexpr char MAP = 'o';
}
