/*
 * Composes error messages from a column number or from errno.
 */
#include "batch/errors.h"

#include <cerrno>
#include <cstring>

#include "batch/translation.h"

namespace batch {

NotUtf8Error::NotUtf8Error(std::size_t column, std::uint64_t line)
    : InputError(ColumnPrefix(column) +
                     "текст не в UTF-8 (для таблицы в Windows-1251 укажите --encoding cp1251)",
                 line),
      column_(column) {}

std::string ColumnPrefix(std::size_t column) { return "столбец " + std::to_string(column) + ": "; }

// Call it right after the failed write, before another library call can change errno.
OutputError WriteFailure() {
  return OutputError(_("cannot write: ") + std::string(std::strerror(errno)));
}

}  // namespace batch
