// Every implementation ID of the host's own, in one place.
//
// All of them are host-private: no plug-in names them, so they lie at 0xF1000
// and up, above the host-private class and interface IDs (0xF0000 to 0xF01FF,
// in HostIDs.h) and clear of every plug-in prefix. Each implementation keeps
// its factory record beside its code; which class carries which of them is
// the class table in core/HostClasses.cpp. The IDs are grouped by the room
// that implements them, 0x100 apart, so a room can grow without renumbering.
//
// tests/unit/host/core/HostClasses_test.cpp proves that no two of them
// collide and that every one the class table names has a factory record.
#pragma once

#include "IDType.h"

// ---- The session (core/SessionImpl.cpp, core/ServiceRegistryImpl.cpp) --------
// ISession on kSessionBoss: answers the application and the workspace.
constexpr ImplementationID kHostSessionImpl = 0xF1001;
// IApplication on kApplicationBoss: the application boss's marker.
constexpr ImplementationID kHostApplicationImpl = 0xF1002;
// IWorkspace on kWorkspaceBoss: the root of the workspace database.
constexpr ImplementationID kHostWorkspaceImpl = 0xF1003;

// ---- The document (document/DocumentBosses.cpp) -------------------------------
// IHierarchy on every layout boss: parent and children in the database.
constexpr ImplementationID kHostHierarchyImpl = 0xF1101;
// IDocument on kDocBoss: the document's name, file and model.
constexpr ImplementationID kHostDocumentImpl = 0xF1102;

// ---- Layout (document/LayoutBosses.cpp) ---------------------------------------
// ISpreadList on kDocBoss: the document's spreads.
constexpr ImplementationID kHostSpreadListImpl = 0xF1201;
// IMasterSpreadList on kDocBoss: the document's master spreads.
constexpr ImplementationID kHostMasterSpreadListImpl = 0xF1202;
// IPageList on kDocBoss: the document's pages, masters left out.
constexpr ImplementationID kHostPageListImpl = 0xF1203;
// IMasterSpread on kMasterPagesBoss: the master spread's name and pages.
constexpr ImplementationID kHostMasterSpreadImpl = 0xF1204;
// IMasterPage on kPageBoss: the master a page is based on.
constexpr ImplementationID kHostMasterPageImpl = 0xF1205;
// IGeometry on every layout boss but the layers: inner bounds.
constexpr ImplementationID kHostGeometryImpl = 0xF1206;
// ITransform on every layout boss but the layers: the inner-to-parent matrix.
constexpr ImplementationID kHostTransformImpl = 0xF1207;
// ILayoutUtils on kUtilsBoss: the owner page of an item.
constexpr ImplementationID kHostLayoutUtilsImpl = 0xF1208;

// ---- Links (document/LayoutLinks.cpp) -----------------------------------------
// ILinkManager on kDocBoss: the links of placed items.
constexpr ImplementationID kHostLinkManagerImpl = 0xF1211;
// ILink on kLinkBoss: one link of a placed item.
constexpr ImplementationID kHostLinkImpl = 0xF1212;
// ILinkResource on kLinkResourceBoss: the file a link names.
constexpr ImplementationID kHostLinkResourceImpl = 0xF1213;

// ---- Text (document/TextBosses.cpp) -------------------------------------------
// The host's own text layout on kDocBoss (never handed to plug-ins).
constexpr ImplementationID kHostTextLayoutImpl = 0xF1221;
// ITextModel on kTextStoryBoss: the story's text.
constexpr ImplementationID kHostTextModelImpl = 0xF1222;
// IFrameList on kTextStoryBoss: the frames of the story's thread.
constexpr ImplementationID kHostFrameListImpl = 0xF1223;
// IMultiColumnTextFrame on kMultiColumnItemBoss: the frame's span of the story.
constexpr ImplementationID kHostMultiColumnTextFrameImpl = 0xF1224;
// IFrameComposer on kMultiColumnItemBoss: recomposes a frame out of date.
constexpr ImplementationID kHostFrameComposerImpl = 0xF1225;

// ---- Metadata and geometry utilities ------------------------------------------
// IMetaDataAccess on kDocBoss: the document's XMP (document/MetaDataAccess.cpp).
constexpr ImplementationID kHostMetaDataAccessImpl = 0xF1401;
// IGeometryUtils on kUtilsBoss: pasteboard bounds (document/GeometryUtils.cpp).
constexpr ImplementationID kHostGeometryUtilsImpl = 0xF1402;

// ---- Services, user interface, documents, export ------------------------------
// IK2ServiceRegistry on kSessionBoss: the providers of each service
// (core/ServiceRegistryImpl.cpp).
constexpr ImplementationID kHostServiceRegistryImpl = 0xF1600;
// IActionManager on kApplicationBoss: actions and menus (ui/ActionManager.cpp).
constexpr ImplementationID kHostActionManagerImpl = 0xF1601;
// IShortcutManager on kApplicationBoss: shortcuts per action
// (ui/ShortcutManager.cpp).
constexpr ImplementationID kHostShortcutManagerImpl = 0xF1602;
// IShortcutUtils on kUtilsBoss: shortcut texts (ui/ShortcutManager.cpp).
constexpr ImplementationID kHostShortcutUtilsImpl = 0xF1603;
// IDocumentSaveUtils on kUtilsBoss: saves a document (ui/DocumentSaveUtils.cpp).
constexpr ImplementationID kHostDocumentSaveUtilsImpl = 0xF1604;
// IDialogMgr on kApplicationBoss: builds and runs dialogs (ui/DialogService.cpp).
constexpr ImplementationID kHostDialogMgrImpl = 0xF1605;
// IControlView on the panel and widget bosses (ui/Panels.cpp).
constexpr ImplementationID kHostControlViewImpl = 0xF1610;
// IPanelControlData on kPanelBoss: a panel's widgets (ui/Panels.cpp).
constexpr ImplementationID kHostPanelControlDataImpl = 0xF1611;
// ITextControlData on kTextWidgetBoss: a widget's text (ui/Panels.cpp).
constexpr ImplementationID kHostTextControlDataImpl = 0xF1612;
// ICounterControlData on kCounterWidgetBoss: a widget's number (ui/Panels.cpp).
constexpr ImplementationID kHostCounterControlDataImpl = 0xF1613;
// IPanelUtils on kUtilsBoss: panels by widget ID (ui/Panels.cpp).
constexpr ImplementationID kHostPanelUtilsImpl = 0xF1614;
// ISelectionUtils on kUtilsBoss: the active selection (ui/SelectionUtils.cpp).
constexpr ImplementationID kHostSelectionUtilsImpl = 0xF1620;
// IDocumentList on kApplicationBoss: the open documents
// (document/DocumentList.cpp).
constexpr ImplementationID kHostDocumentListImpl = 0xF1630;
// ILayoutUIUtils on kUtilsBoss: the front document (document/DocumentList.cpp).
constexpr ImplementationID kHostLayoutUIUtilsImpl = 0xF1631;
// IPDFExportPrefs on kSetPDFExportPrefsCmdBoss: the command's data
// (render/PdfExportPrefsCmd.cpp).
constexpr ImplementationID kHostPDFExportPrefsImpl = 0xF1640;
// ICommand on kSetPDFExportPrefsCmdBoss: stores the PDF export preferences
// (render/PdfExportPrefsCmd.cpp).
constexpr ImplementationID kHostSetPDFExportPrefsCmdImpl = 0xF1641;
// IK2ServiceProvider on the export provider bosses: the export service
// (render/PdfExportProvider.cpp).
constexpr ImplementationID kHostExportServiceImpl = 0xF1650;
// IExportProvider on kPDFExportProviderBoss: exports PDF with cairo.
constexpr ImplementationID kHostPDFExportProviderImpl = 0xF1651;
// IExportProvider on kRefusingExportProviderBoss: a fault switch's provider
// that refuses every export.
constexpr ImplementationID kHostRefusingExportProviderImpl = 0xF1652;
// IExportProvider on kThrowingExportProviderBoss: a fault switch's provider
// that throws.
constexpr ImplementationID kHostThrowingExportProviderImpl = 0xF1653;

// ---- Commands and editing (core/CommandSequences.cpp, edit/) -----------------
// ICommandSequence on kCommandSequenceBoss (core/CommandSequences.cpp).
constexpr ImplementationID kHostCommandSequenceImpl = 0xF1701;
// ISelectionManager on kSessionBoss: the session's selection
// (edit/SelectionSuites.cpp, as the three below).
constexpr ImplementationID kHostSelectionManagerImpl = 0xF1702;
// ILayoutSelectionSuite on kSessionBoss: selects page items.
constexpr ImplementationID kHostLayoutSelectionSuiteImpl = 0xF1703;
// ITextSelectionSuite on kSessionBoss: selects text.
constexpr ImplementationID kHostTextSelectionSuiteImpl = 0xF1704;
// ILayoutTarget on kSessionBoss: the selected page items.
constexpr ImplementationID kHostLayoutTargetImpl = 0xF1705;
// ITool on the tool bosses (edit/Tools.cpp, as the two below).
constexpr ImplementationID kHostToolImpl = 0xF1706;
// IToolManager on kToolManagerBoss: the current tool.
constexpr ImplementationID kHostToolManagerImpl = 0xF1707;
// IToolBoxUtils on kUtilsBoss: hands out tools, makes one current.
constexpr ImplementationID kHostToolBoxUtilsImpl = 0xF1708;
// ICommand of the commands whose edit the host sets when it makes them
// (edit/EditCommand.cpp): text, story, wrap and frame-making commands.
constexpr ImplementationID kHostEditCmdImpl = 0xF1710;
// The published editing commands and their data (edit/LayoutCommands.cpp).
constexpr ImplementationID kHostTextInsetDataImpl = 0xF1711;         // ITextInset on 0x370E
constexpr ImplementationID kHostSetTextInsetCmdImpl = 0xF1712;       // ICommand on 0x370E
constexpr ImplementationID kHostTextColumnDataImpl = 0xF1713;        // ITextColumnData on 0x267
constexpr ImplementationID kHostSetTextColumnsCmdImpl = 0xF1714;     // ICommand on 0x267
constexpr ImplementationID kHostUnthreadTextFrameCmdImpl = 0xF1715;  // ICommand on 0x214
constexpr ImplementationID kHostDeletePageItemCmdImpl = 0xF1716;     // ICommand on 0xF02
constexpr ImplementationID kHostThreadTextFramesCmdImpl = 0xF1717;   // ICommand on 0x213
constexpr ImplementationID kHostUIDDataImpl = 0xF1718;               // IUIDData on 0x21F
constexpr ImplementationID kHostRangeDataImpl = 0xF1719;             // source IRangeData on 0x21F
constexpr ImplementationID kHostTargetRangeDataImpl = 0xF171A;       // target IRangeData on 0x21F
constexpr ImplementationID kHostCopyStoryRangeCmdImpl = 0xF171B;     // ICommand on 0x21F
// The story's parcels, composers, locks and text commands
// (edit/StoryInterfaces.cpp).
constexpr ImplementationID kHostTextParcelListImpl = 0xF1720;     // ITextParcelList
constexpr ImplementationID kHostParcelListImpl = 0xF1721;         // IParcelList
constexpr ImplementationID kHostParcelComposerImpl = 0xF1722;     // IParcelComposer
constexpr ImplementationID kHostFrameListComposerImpl = 0xF1723;  // IFrameListComposer
constexpr ImplementationID kHostItemLockDataImpl = 0xF1724;       // IItemLockData
constexpr ImplementationID kHostTextModelCmdsImpl = 0xF1725;      // ITextModelCmds
constexpr ImplementationID kHostParcelImpl = 0xF1726;             // IParcel on a column
constexpr ImplementationID kHostTextFrameColumnImpl = 0xF1727;    // ITextFrameColumn on a column
// Frames and the utilities over them (edit/FrameInterfaces.cpp).
constexpr ImplementationID kHostGraphicFrameDataImpl = 0xF1730;  // IGraphicFrameData
constexpr ImplementationID kHostTextColumnSizerImpl = 0xF1731;   // ITextColumnSizer
constexpr ImplementationID kHostFrameTextInsetImpl = 0xF1732;    // ITextInset on a frame
constexpr ImplementationID kHostStandOffImpl = 0xF1733;          // IStandOff on a frame
constexpr ImplementationID kHostFrameUtilsImpl = 0xF1734;        // IFrameUtils
constexpr ImplementationID kHostTextUtilsImpl = 0xF1735;         // ITextUtils
constexpr ImplementationID kHostTextWrapUtilsImpl = 0xF1736;     // ITextWrapUtils
constexpr ImplementationID kHostTextEditUtilsImpl = 0xF1737;     // ITextEditUtils
constexpr ImplementationID kHostTableUtilsImpl = 0xF1738;        // ITableUtils
