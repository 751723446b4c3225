// economy — the kinds of job a pet does in the online room for coins.
#pragma once

namespace purr {

struct Work {
    // The kind of a work point and of the spot on it. NotSpec becomes Sleep or Eat, Dog becomes
    // Massage or Pound, when the spot is made.
    enum class Type { NotSpec = 0, Sleep = 1, Eat = 2, Scratch = 3, Dog = 4, Massage = 5, Pound = 6 };

    static const char* TypeName(Type type) {
        switch (type) {
            case Type::NotSpec: return "NotSpec";
            case Type::Sleep: return "Sleep";
            case Type::Eat: return "Eat";
            case Type::Scratch: return "Scratch";
            case Type::Dog: return "Dog";
            case Type::Massage: return "Massage";
            case Type::Pound: return "Pound";
        }
        return "NotSpec";
    }
};

}  // namespace purr
