#include "text/charclass.h"

namespace nadr::text {

bool IsPunctuation(std::uint32_t c)
{
    if (c < 0x80)
        return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
               (c >= 0x7B && c <= 0x7E);
    if (c >= 0x2000 && c <= 0x206F)  // general punctuation
        return true;
    if (c >= 0x3000 && c <= 0x303F)  // CJK symbols and punctuation
        return c != 0x3005 && c != 0x3006 && c != 0x3007;  // 々 〆 〇 are written as characters
    if (c >= 0xFE30 && c <= 0xFE4F)  // CJK compatibility forms (vertical brackets)
        return true;
    if (c >= 0xFF01 && c <= 0xFF65)  // full-width forms, but their letters and digits
        return !(c >= 0xFF10 && c <= 0xFF19) && !(c >= 0xFF21 && c <= 0xFF3A) && !(c >= 0xFF41 && c <= 0xFF5A);
    return false;
}

}  // namespace nadr::text
