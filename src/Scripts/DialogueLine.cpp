/*
 * Registers the record's fields under their names, giving the spoken text a multiline field.
 */
#include "Scripts/DialogueLine.h"

ENGINE_REGISTER_RECORD(DialogueLine) {
    t.Field("characterName", &DialogueLine::characterName);
    t.Field("dialogue", &DialogueLine::dialogue).Multiline(3, 5);
    t.Field("speakerTarget", &DialogueLine::speakerTarget);
    t.Field("voiceOver", &DialogueLine::voiceOver);
}
