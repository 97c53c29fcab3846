// The keyboard shortcut of the save-without-preview action.
#include "IActionManager.h"
#include "ISession.h"
#include "IShortcutManager.h"
#include "IShortcutUtils.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "VirtualKey.h"
#include "shell/QEX5PRVActionComponent.h"
#include "shell/QEX5PRVID.h"

void QEX5PRVActionComponent::add_shortcut() {
    InterfacePtr<IApplication> app(query_application());
    if (!app) {
        return;
    }
    InterfacePtr<IActionManager> actionMgr(app, UseDefaultIID());
    if (!actionMgr) {
        return;
    }
    // The shortcut manager is queried from the action manager, not from the application.
    InterfacePtr<IShortcutManager> shortcutMgr(actionMgr, UseDefaultIID());
    if (!shortcutMgr) {
        return;
    }
    // Any shortcut, the plug-in's or one the user chose, stays as it is.
    if (shortcutMgr->ActionHasShortcut(kQEX5PRVSaveWithoutPreviewActionID)) {
        return;
    }

    // Kept untranslatable so the parser receives the text exactly as written in every locale.
    PMString shortcut("Cmd+Shift+7");
    shortcut.SetTranslatable(kFalse);
    VirtualKey key(0);
    int16 modifiers = 0;
    {
        InterfacePtr<IShortcutUtils> shortcutUtils(
            static_cast<IShortcutUtils*>(UtilsBoss::QueryUtils(IID_ISHORTCUTUTILS)));
        if (!shortcutUtils) {
            return;
        }
        // Parsing turns the text into the virtual key and modifier bits that AddShortcut takes;
        // both start at zero.
        const bool16 parsed = shortcutUtils->ParseShortcutString(shortcut, key, modifiers);
        (void)parsed;
    }
    shortcutMgr->AddShortcut(kQEX5PRVSaveWithoutPreviewActionID, PMString("DefaultContext"), key,
                             modifiers);
}
