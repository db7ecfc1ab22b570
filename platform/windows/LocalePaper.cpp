/*
 * Gives the size in millimetres of the paper the user's locale names, for five papers; any other
 * paper, or a failed query, gives none.
 */
#include "platform/LocalePaper.h"

#include <windows.h>

namespace qm {

std::optional<PaperMillimetres> localePaper()
{
    // The user's locale names its paper by the printer drivers' paper numbers.
    DWORD paper = 0;
    // LOCALE_RETURN_NUMBER writes a DWORD into the buffer, whose size is counted in wchar_t: 4
    // bytes is 2.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&paper), sizeof paper / sizeof(wchar_t)) == 0)
        return std::nullopt;
    switch (paper) {
    case DMPAPER_LETTER:
        return PaperMillimetres{216, 279};
    case DMPAPER_LEGAL:
        return PaperMillimetres{216, 356};
    case DMPAPER_A3:
        return PaperMillimetres{297, 420};
    case DMPAPER_A4:
        return PaperMillimetres{210, 297};
    case DMPAPER_A5:
        return PaperMillimetres{148, 210};
    default:
        return std::nullopt;
    }
}

} // namespace qm
