#pragma once

// The Russian reasons the page gives for failures that are no error of the user's inputs, its
// table or its output.
namespace web {

inline constexpr char kOutOfMemory[] = "не хватило памяти";
inline constexpr char kInternalFailure[] = "внутренняя ошибка";

}  // namespace web
