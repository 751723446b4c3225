// core — the tricks a pet can learn: their ids and their names in the four languages.
#pragma once

#include <iterator>

namespace purr {

// Gives each trick a fixed number and its display name in English, Japanese, Spanish and Russian.
// The number doubles as the index into the four parallel name arrays, so Jump (28) reads "Jump",
// "ジャンプ", "Saltar" and "Прыгать". The ids run from 0 to 35 without a gap, and each array holds 36
// texts in that order. A new trick therefore takes the next number and one text at the end of
// every array; inserting one in the middle would shift the names of the tricks behind it.
struct ActionData {
    static constexpr int AirKnead = 0;
    static constexpr int AirScratch = 1;
    static constexpr int Rotation = 2;
    // Shown as "Strange sleep1"; its partner "Strange sleep2" is BadSleepMove at 12, so the pair
    // is not adjacent.
    static constexpr int BadSleepRotate = 3;
    static constexpr int Swing = 4;
    static constexpr int Float = 5;
    static constexpr int FastAirKnead = 6;
    static constexpr int PretendEat = 7;
    static constexpr int FastSwing = 8;
    static constexpr int Teleport = 9;
    static constexpr int Scratch = 10;
    static constexpr int Litter = 11;
    static constexpr int BadSleepMove = 12;
    static constexpr int Moonwalk = 13;
    static constexpr int Bed = 14;
    static constexpr int Big = 15;
    static constexpr int Invisible = 16;
    static constexpr int ChangeFood = 17;
    static constexpr int ChangeHair = 18;
    static constexpr int DO_NOT_DISTURB = 19;
    // Listed to the player as "Clean"; identifier and shown text differ, so match them by number.
    static constexpr int Roomba = 20;
    static constexpr int Small = 21;
    static constexpr int Nekopter = 22;
    static constexpr int ScratchYou = 23;
    static constexpr int Boxing1 = 24;
    static constexpr int Boxing2 = 25;
    static constexpr int Slide = 26;
    static constexpr int Dash = 27;
    static constexpr int Jump = 28;
    static constexpr int LearnWords = 29;
    static constexpr int WingFly = 30;
    static constexpr int Paw = 31;
    static constexpr int LieDown = 32;
    static constexpr int SitHigh = 33;
    static constexpr int Paper = 34;
    static constexpr int Jelly = 35;

    // The order must follow the ids above, since only the position ties a text to its trick. This
    // array also sets ALL_ACTION_COUNT, so an entry added here raises the count even if the other
    // arrays stay shorter.
    static constexpr const char* enNames[] = {
        "Air kneading",
        "Air scratching",
        "Rotation",
        "Strange sleep1",
        "Swing",
        "Float",
        "Fast air kneading",
        "Pretend to eat",
        "Fast swing",
        "Teleport",
        "Scratch",
        "Go to litter box",
        "Strange sleep2",
        "Moonwalk",
        "Go to bed",
        "Big",
        "Invisible",
        "Change(food)",
        "Change(hair)",
        "DO NOT DISTURB",
        "Clean",
        "Small",
        "Nekopter",
        "Any itchy places?",
        "Shadowpawxing1 ",
        "Shadowpawxing 2",
        "Slide",
        "Dash",
        "Jump",
        "Learn words",
        "Fly",
        "Paw",
        "Lie down",
        "Sit high",
        "Paper",
        "Jelly",
    };
    // The length is deduced from this list alone and not compared with the other arrays; with one
    // text too few, the last id would read past the end.
    static constexpr const char* jpNames[] = {
        "エアふみふみ",
        "エアつめとぎ",
        "まわる",
        "寝相がわるい1",
        "ぶらぶら",
        "浮く",
        "高速エアふみふみ",
        "食べるふり",
        "高速ぶらぶら",
        "テレポート",
        "つめとぎ",
        "トイレに行く",
        "寝相がわるい2",
        "ムーンウォーク",
        "ベッドに行く",
        "大きくなる",
        "見えなくなる",
        "変身(フード)",
        "変身(毛)",
        "起こさないで ください",
        "おそうじ",
        "小さくなる",
        "ネコプター",
        "かゆいところは ありませんか？",
        "シャドー ボクシング1",
        "シャドー ボクシング2",
        "すべる",
        "ダッシュ",
        "ジャンプ",
        "言葉をおぼえる",
        "飛ぶ",
        "お手",
        "ふせ",
        "ちんちん",
        "紙",
        "ゼリー",
    };
    static constexpr const char* esNames[] = {
        "Amasar aire",
        "Rasguñar aire",
        "Rotar",
        "Sueño extraño 1",
        "Balancearse",
        "Flotar",
        "Amasar aire rápido",
        "Fingir comer",
        "Balancearse rápido",
        "Teletransporte",
        "Afilar las uñas",
        "Ir al baño",
        "Sueño extraño 2",
        "Moonwalk",
        "Ir a la cama",
        "Grande",
        "Invisible",
        "Cambio (comida)",
        "Cambio (pelo)",
        "NO MOLESTAR",
        "Pasar la aspiradora",
        "Pequeño",
        "Nekóptero",
        "¿Hay lugares que pican?",
        "Shadowpawxing 1",
        "Shadowpawxing 2",
        "Deslizarse",
        "Lanzarse",
        "Saltar",
        "Aprender palabras",
        "Volar",
        "Pata",
        "Echado",
        "Ponerse en dos patas",
        "Papel",
        "Gelatina",
    };
    // The entry at 33 (SitHigh) is empty but must keep its place, or Paper and Jelly would move
    // down by one. Passed to LocalizeGeneral::DynamicLocalize, it gives way to the English "Sit
    // high".
    static constexpr const char* ruNames[] = {
        "Месить воздух",
        "Царапать воздух",
        "Вращение",
        "Странный сон 1",
        "Качаться",
        "Плавать",
        "Месить воздух быстро",
        "Есть оздух",
        "Качаться быстро",
        "Телепортация",
        "Острить когти",
        "Идти в туалет",
        "Странный сон 2",
        "Лунная походка",
        "Идти спать",
        "Большая",
        "Невидимый",
        "Метаморфоза (корм)",
        "Метаморфоза (цвет)",
        "НЕ БЕСПОКОИТЬ",
        "Чистить",
        "Маленькая",
        "Nekopter",
        "Есть зудящие места?",
        "Бой с тенью 1",
        "Бой с тенью 2",
        "Скользить",
        "Бросаться",
        "Прыгать",
        "Учиться слова",
        "Летать",
        "Лапа",
        "Лежать",
        "",
        "Бумага",
        "Желе",
    };
    // 36, one above the highest id (Jelly, 35), so valid ids satisfy 0 <= id < ALL_ACTION_COUNT.
    static constexpr int ALL_ACTION_COUNT = static_cast<int>(std::size(enNames));
};

}  // namespace purr
