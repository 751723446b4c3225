// pet — the motions of a pet: each is a trigger and a state of the same name.
#pragma once

#include "pet/AnimCommon.h"

namespace purr {

// Holds the motion names passed to SetAnim as triggers and to CurrentAnimIs as states, so each
// text must match the controller in both roles, letter for letter. A new motion has to be added to
// ALL by hand as well, or code that goes through that list will miss it. Compare these names as
// text, for instance through string_view, since == on two of them compares addresses.
class CatAnim : public AnimCommon {
public:
    static constexpr const char* STAND = "Stand";
    static constexpr const char* STAND_CRY = "Stand_Cry";
    static constexpr const char* SIT = "Sit";
    static constexpr const char* SIT_CRY = "Sit_Cry";
    static constexpr const char* PICK = "Pick";
    static constexpr const char* WASH = "Wash";
    static constexpr const char* RUN = "Run";
    static constexpr const char* WALK = "Walk";
    static constexpr const char* EAT_WASH = "Eat_Wash";
    static constexpr const char* SLEEP = "Sleep";
    static constexpr const char* LIE = "Lie";
    static constexpr const char* HUSE = "Huse";
    static constexpr const char* KUNE = "Kune";
    static constexpr const char* CHODAI_ENTRY = "Chodai_Entry";
    static constexpr const char* CHODAI_DIRECT = "Chodai_Direct";
    static constexpr const char* EAT = "Eat";
    static constexpr const char* PAT_ENTRY = "Pat_Entry";
    static constexpr const char* PAT_STAND = "Pat_Stand";
    static constexpr const char* PAT_LIE = "Pat_Lie";
    static constexpr const char* PUNCH_L = "Punch_L";
    static constexpr const char* PUNCH_R = "Punch_R";
    // The text has no underscore here, unlike "Punch_L", so a motion's text can't be derived from
    // its constant's name.
    static constexpr const char* PLAY_JUMP = "PlayJump";
    static constexpr const char* PLAY_JUMP_LOOP = "PlayJumpLoop";
    static constexpr const char* RUSH = "Rush";
    static constexpr const char* ERECT = "Erect";
    // The constant and its text are spelled differently; the controller sees only "Knead".
    static constexpr const char* KEAD = "Knead";
    static constexpr const char* SCRATCH = "Scratch";
    static constexpr const char* FREEZE = "Freeze";
    static constexpr const char* HANG = "Hang";
    static constexpr const char* FLOATING = "Floating";
    static constexpr const char* PRETEND_EAT = "PretendEat";
    static constexpr const char* PAW = "Paw";
    static constexpr const char* PAW_LOOP = "PawLoop";
    static constexpr const char* STAND_TPS = "Stand_TPS";
    static constexpr const char* JUMP_TPS = "Jump_TPS";
    static constexpr const char* SIT_DIRECT = "Sit_Direct";

    // Every motion above, for building and checking controllers.
    static constexpr const char* ALL[] = {
        STAND,    STAND_CRY, SIT,      SIT_CRY,        PICK,       WASH,     RUN,         WALK,
        EAT_WASH, SLEEP,     LIE,      HUSE,           KUNE,       CHODAI_ENTRY, CHODAI_DIRECT, EAT,
        PAT_ENTRY, PAT_STAND, PAT_LIE, PUNCH_L,        PUNCH_R,    PLAY_JUMP, PLAY_JUMP_LOOP, RUSH,
        ERECT,    KEAD,      SCRATCH,  FREEZE,         HANG,       FLOATING, PRETEND_EAT, PAW,
        PAW_LOOP, STAND_TPS, JUMP_TPS, SIT_DIRECT};

    // Sets a bool rather than a trigger, so the caller has to pass false to end it. Its parameter
    // is not a motion and is not in ALL.
    void SwitchChodai(bool state);
    // Separate from SetAnimSpeed in the base, which writes "AnimSpeed"; setting one leaves the
    // other as it was.
    void SetMoveSpeed(float speed);
};

}  // namespace purr
