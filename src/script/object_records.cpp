/*
 * Tells whether a part is empty; colours count even at tint level 0, overlay offsets never.
 */
#include "script/object_records.h"

bool IsEmptyPart(const SObjectPart& part) {
    return part.tint_level == 0 && part.tint_r == 0 && part.tint_g == 0 && part.tint_b == 0 &&
           part.reverse == 0 && part.mono == 0 && part.negaposi == 0 && part.overlay[0] == '\0';
}
