/*
 * Composes the message once, at construction: the text constructor and At both lead to the private
 * constructor, which stores the parts unescaped.
 */
#include "runtime_error.h"

#include "text_encoding.h"

namespace os {

namespace {

std::string Described(const std::string& file, int line, const std::string& text) {
    std::string where = file;
    if (line > 0) where += (where.empty() ? "line " : ", line ") + std::to_string(line);
    // Escaping comes after joining, so control characters in the file name are covered too.
    return EscapeControls(where.empty() ? text : where + ": " + text);
}

} // namespace

RuntimeError::RuntimeError(const std::string& text, ErrorKind kind) : RuntimeError(kind, {}, 0, text) {}

RuntimeError::RuntimeError(ErrorKind kind, const std::string& file, int line, const std::string& text)
    : std::runtime_error(Described(file, line, text)), kind_(kind), file_(file), line_(line), text_(text) {}

RuntimeError RuntimeError::At(const std::string& file, int line, const std::string& what, ErrorKind kind) {
    return RuntimeError(kind, file, line, what);
}

} // namespace os
