// play — the book: two pages, the trick book and the collection, switched by two category buttons.
// Rebuilt from storage each time it opens (the trick book first: the collection counts its tricks).
#pragma once

#include "platform/scene/Component.h"
#include "platform/storage/Value.h"

namespace purr {

namespace platform {
class Button;
class GameObject;
}  // namespace platform
class ActionBook;
class CollectionList;

class BookManager : public platform::Component {
  public:
    platform::GameObject* book = nullptr;  // the whole screen; this object when unset
    CollectionList* collectionList = nullptr;
    ActionBook* actionBook = nullptr;
    platform::Color cateBtnColor_active{1, 1, 1, 1};
    platform::Button* cateBtnImg_collection = nullptr;
    platform::Button* cateBtnImg_action = nullptr;

    void Open();
    void CateBtn_Collection();
    void CateBtn_Action();
    void Close();
    bool IsOpen() const;

  protected:
    void Awake() override;
};

}  // namespace purr
