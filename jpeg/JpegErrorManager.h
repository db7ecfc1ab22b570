#pragma once
// The codec's link to libjpeg's errors, for the codec's own files. Errors jump back to the setjmp
// point with their text; warnings are dropped (a truncated file is not an error). The libjpeg
// structures and this manager live in the caller of the function that calls setjmp, so a jump
// leaves nothing half-made that the caller then destroys.
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace qm {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool stopped;
    bool tooLarge; // the message says the picture is too large
};

void installErrorManager(ErrorManager& err);
[[noreturn]] void jumpBack(ErrorManager& err);

// 65500 -> "65,500".
std::string groupedNumber(unsigned long long n);

// The plain reason a picture of that size is not decoded.
void sayTooLarge(ErrorManager& err, JDIMENSION width, JDIMENSION height);

} // namespace qm
