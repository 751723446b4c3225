/*
 * Opens the book and switches its two pages by showing one panel and hiding the other. Opening a
 * page and showing it are separate steps: Open runs both dialogs' Open once, while the category
 * buttons touch only panels and colours, so flipping between pages does not open them again.
 */
#include "play/BookManager.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Widget.h"
#include "play/ActionBook.h"
#include "play/CollectionList.h"

namespace purr {

void BookManager::Awake() {
    // The collection button's own colour is the one a chosen page's button takes.
    if (cateBtnImg_collection) cateBtnColor_active = cateBtnImg_collection->color;
}

// The screen goes active first, then both pages open, and CateBtn_Action last hides the
// collection, so the book starts on the tricks.
void BookManager::Open() {
    (book ? *book : gameObject()).SetActive(true);
    if (actionBook) actionBook->Open();
    if (collectionList) collectionList->Open();
    CateBtn_Action();
}

// The chosen button takes the active colour with white text, the other turns white with brown
// text; CateBtn_Action mirrors this.
void BookManager::CateBtn_Collection() {
    if (cateBtnImg_collection) cateBtnImg_collection->color = cateBtnColor_active;
    if (cateBtnImg_action) cateBtnImg_action->color = platform::ui_colors::kWhite;
    if (cateBtnImg_collection) cateBtnImg_collection->textColor = platform::ui_colors::kWhite;
    if (cateBtnImg_action) cateBtnImg_action->textColor = platform::ui_colors::kBrown;
    if (collectionList) collectionList->Panel().SetActive(true);
    if (actionBook) actionBook->Panel().SetActive(false);
}

void BookManager::CateBtn_Action() {
    if (cateBtnImg_action) cateBtnImg_action->color = cateBtnColor_active;
    if (cateBtnImg_collection) cateBtnImg_collection->color = platform::ui_colors::kWhite;
    if (cateBtnImg_action) cateBtnImg_action->textColor = platform::ui_colors::kWhite;
    if (cateBtnImg_collection) cateBtnImg_collection->textColor = platform::ui_colors::kBrown;
    if (actionBook) actionBook->Panel().SetActive(true);
    if (collectionList) collectionList->Panel().SetActive(false);
}

void BookManager::Close() { (book ? *book : gameObject()).SetActive(false); }

// Also false when a parent of the book is hidden, even if the book itself is switched on.
bool BookManager::IsOpen() const { return (book ? *book : gameObject()).ActiveInHierarchy(); }

}  // namespace purr
