// QEX5PRVActionComponent: the plug-in's menu actions (About, options dialog,
// save without preview) and their keyboard shortcut.
//
// m_save_wo_preview tells the save responder that the save in progress
// comes from the save-without-preview action: it is true only while that
// action's save call runs, on the host's thread.
//
// The members are defined by facet:
//   QEX5PRVActionComponent_flag.cpp   the save-without-preview flag
#pragma once

class QEX5PRVActionComponent {
public:
    // True only while the save-without-preview action has the host save the
    // front document; false at load.
    static bool m_save_wo_preview;
};
