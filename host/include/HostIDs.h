// Identifiers of the host's own classes, interfaces, implementations,
// services, utilities and commands. Numbers that plug-ins rely on are the
// host's published ones; the rest (marked "host-private") are this host's
// choice, in the range 0xF0000 and up, where no plug-in prefix falls. The
// host's implementation IDs, which no plug-in names, are host-only
// (core/HostImplementationIDs.h); the class table is core/HostClasses.cpp.
#pragma once

#include "IDType.h"

// ---- Boss classes -----------------------------------------------------------
constexpr ClassID kDocBoss = 0xE01;
constexpr ClassID kSpreadBoss = 0x501;
constexpr ClassID kPageBoss = 0x50F;
constexpr ClassID kMasterPagesBoss = 0x1401;
constexpr ClassID kDocumentLayerBoss = 0x302;
constexpr ClassID kSpreadLayerBoss = 0x301;
constexpr ClassID kTextStoryBoss = 0x201;
constexpr ClassID kPageItemBoss = 0x2C0F;
constexpr ClassID kMultiColumnItemBoss = 0x263;
constexpr ClassID kFrameItemBoss = 0x227;
constexpr ClassID kDrawablePageItemBoss = 0x2C10;
constexpr ClassID kSplineItemBoss = 0x6201;
constexpr ClassID kImageBaseItem = 0x1701;
constexpr ClassID kImageItem = 0x1702;
constexpr ClassID kPlacedPDFItemBoss = 0x2501;
constexpr ClassID kEPSTextItemBoss = 0x660B;
constexpr ClassID kDisplayListPageItemBoss = 0x6611;
constexpr ClassID kEPSItem = 0x6601;
constexpr ClassID kPICTItem = 0x6602;
constexpr ClassID kWMFItem = 0x6603;
constexpr ClassID kDCSItemBoss = 0x660F;
constexpr ClassID kGroupItemBoss = 0x401;
constexpr ClassID kTOPSplineItemBoss = 0xB320;
constexpr ClassID kGuideItemBoss = 0x3301;
constexpr ClassID kInlineBoss = 0x262;
// The strand of a story's owned items (the text model's QueryStrand).
constexpr ClassID kOwnedItemStrandBoss = 0x208;

// host-private classes
constexpr ClassID kSessionBoss = 0xF0001;       // the session: service registry
constexpr ClassID kApplicationBoss = 0xF0002;   // documents, actions, dialogs, shortcuts
constexpr ClassID kWorkspaceBoss = 0xF0003;     // root of the workspace; preferences
constexpr ClassID kUtilsBoss = 0xF0004;         // the utility interfaces
constexpr ClassID kSignalMgrBoss = 0xF0005;     // what a responder is handed
constexpr ClassID kLinkBoss = 0xF0006;          // one link of a placed item
constexpr ClassID kLinkResourceBoss = 0xF0007;  // the file a link names

// commands and export
constexpr ClassID kSetPDFExportPrefsCmdBoss = 0x2507;
// commands that edit layout and text
constexpr ClassID kSetTextInsetCmdBoss = 0x370E;      // data ITextInset
constexpr ClassID kSetTextColumnsCmdBoss = 0x267;     // data ITextColumnData
constexpr ClassID kUnthreadTextFrameCmdBoss = 0x214;  // items: one column container
constexpr ClassID kDeletePageItemCmdBoss = 0xF02;     // items: page items
constexpr ClassID kThreadTextFramesCmdBoss = 0x213;   // items: two column containers
constexpr ClassID kCopyStoryRangeCmdBoss = 0x21F;     // data IUIDData, two IRangeData
// tools
constexpr ClassID kIBeamToolBoss = 0x1D010;    // the text tool
constexpr ClassID kToolManagerBoss = 0x1D303;  // the session's toolbox
// host-private commands, tools and the command sequence
constexpr ClassID kCommandSequenceBoss = 0xF00A0;          // what BeginCommandSequence makes
constexpr ClassID kInsertTextCmdBoss = 0xF00A1;            // ITextModelCmds::InsertCmd
constexpr ClassID kDeleteTextCmdBoss = 0xF00A2;            // ITextModelCmds::DeleteCmd
constexpr ClassID kReplaceTextCmdBoss = 0xF00A3;           // ITextModelCmds::ReplaceCmd
constexpr ClassID kMoveStoryTextCmdBoss = 0xF00A4;         // ITextUtils::QueryMoveStoryTextCmd
constexpr ClassID kSetTextWrapCmdBoss = 0xF00A5;           // ITextWrapUtils::SetWrapMode
constexpr ClassID kCreateTextFrameCmdBoss = 0xF00A6;       // SDKLayoutHelper::CreateTextFrame
constexpr ClassID kCreateRectangleFrameCmdBoss = 0xF00A7;  // SDKLayoutHelper::CreateRectangleFrame
constexpr ClassID kPointerToolBoss = 0xF00A8;              // the selection tool, current at start
// commands, export, panels and widgets, host-private
constexpr ClassID kPDFExportProviderBoss = 0xF0060;       // the host's PDF export provider
constexpr ClassID kRefusingExportProviderBoss = 0xF0061;  // fault switch stand-in
constexpr ClassID kThrowingExportProviderBoss = 0xF0062;  // fault switch stand-in
constexpr ClassID kPanelBoss = 0xF0063;                   // a panel of a plug-in's resources
constexpr ClassID kTextWidgetBoss = 0xF0064;              // a widget holding text
constexpr ClassID kCounterWidgetBoss = 0xF0065;           // a widget holding a number

// ---- Interfaces -------------------------------------------------------------
// Every boss answers the base interface with itself.
constexpr PMIID IID_IUNKNOWN = 0x101;
constexpr PMIID IID_IDOCUMENT = 0xE02;
constexpr PMIID IID_IHIERARCHY = 0x2C04;
constexpr PMIID IID_IGEOMETRY = 0x16C8;
constexpr PMIID IID_IMULTICOLUMNTEXTFRAME = 0xCA12;
constexpr PMIID IID_ITEXTMODEL = 0x202;
constexpr PMIID IID_IMASTERPAGE = 0x1407;
// layout and text model
constexpr PMIID IID_ISPREADLIST = 0x501;
constexpr PMIID IID_IMASTERSPREADLIST = 0x1401;
constexpr PMIID IID_IMASTERSPREAD = 0x1402;
constexpr PMIID IID_IPAGELIST = 0x52C;
constexpr PMIID IID_ILAYOUTUTILS = 0x832;  // utility: the owner page of an item
constexpr PMIID IID_ILINKMANAGER = 0x8C41;
constexpr PMIID IID_ILINK = 0x8C3C;
constexpr PMIID IID_IFRAMECOMPOSER = 0x23A;
constexpr PMIID IID_IGEOMETRYUTILS = 0x2C5A;  // utility: pasteboard bounds of a UIDRef
constexpr PMIID IID_ITRANSFORM = 0x2C07;      // inner-to-parent matrix of a layout boss
// layers, stories and inline objects
constexpr PMIID IID_ILAYERLIST = 0x301;    // on kDocBoss: the document layers
constexpr PMIID IID_ISPREADLAYER = 0x303;  // on kSpreadLayerBoss
constexpr PMIID IID_ISPREAD = 0x502;       // on spreads and master spreads
constexpr PMIID IID_ISTORYLIST = 0x238;    // on kDocBoss: the stories
constexpr PMIID IID_IITEMSTRAND = 0x215;   // the owned-item strand of a story
constexpr PMIID IID_IINLINEDATA = 0x254;   // on kInlineBoss: its anchor
// text frames, parcels and stories
constexpr PMIID IID_IGRAPHICFRAMEDATA = 0x16CD;  // on kSplineItemBoss
constexpr PMIID IID_ITEXTFRAMECOLUMN = 0xCA13;   // on kFrameItemBoss
constexpr PMIID IID_ITEXTCOLUMNSIZER = 0x256;    // on kMultiColumnItemBoss
constexpr PMIID IID_ITEXTPARCELLIST = 0x276;     // on kTextStoryBoss
constexpr PMIID IID_IPARCELCOMPOSER = 0x28F;     // on kTextStoryBoss
constexpr PMIID IID_IPARCELLIST = 0x191;         // on kTextStoryBoss
constexpr PMIID IID_IFRAMELISTCOMPOSER = 0x241;  // on kTextStoryBoss
constexpr PMIID IID_IITEMLOCKDATA = 0x2C50;      // on kTextStoryBoss: lock states
constexpr PMIID IID_ITEXTMODELCMDS = 0x2FE;      // on kTextStoryBoss: text commands
constexpr PMIID IID_ITOPSPLINEDATA = 0xB30B;     // text on a path
constexpr PMIID IID_ITEXTINSET = 0x370C;         // on text frames and kSetTextInsetCmdBoss
// command data
constexpr PMIID IID_ITEXTCOLUMNDATA = 0x2F0;    // on kSetTextColumnsCmdBoss
constexpr PMIID IID_IUIDDATA = 0x1004;          // on kCopyStoryRangeCmdBoss: source story
constexpr PMIID IID_IRANGEDATA = 0x1015;        // on kCopyStoryRangeCmdBoss: source range
constexpr PMIID IID_ITARGETRANGEDATA = 0x101E;  // on kCopyStoryRangeCmdBoss: target range
// utilities (UtilsBoss::QueryUtils)
constexpr PMIID IID_IFRAMEUTILS = 0x2C38;      // what kind of frame an item is
constexpr PMIID IID_ITEXTUTILS = 0x28A;        // overset test, joining stories
constexpr PMIID IID_ITEXTWRAPUTILS = 0x3734;   // text wrap of page items
constexpr PMIID IID_ITOOLBOXUTILS = 0x19B;     // tools
constexpr PMIID IID_ITEXTEDITUTILS = 0x16104;  // puts text into a story
constexpr PMIID IID_ITABLEUTILS = 0xB624;      // makes tables
// selection, on the session
constexpr PMIID IID_ILAYOUTTARGET = 0x17F;
constexpr PMIID IID_ILAYOUTSELECTIONSUITE = 0x180;  // on the selection manager
constexpr PMIID IID_ITEXTSELECTIONSUITE = 0x1D30F;  // on the selection manager
// host-private
constexpr PMIID IID_IPARCEL = 0xF01A0;            // on kFrameItemBoss: a column is a parcel
constexpr PMIID IID_ISTANDOFF = 0xF01A1;          // on page items: text wrap
constexpr PMIID IID_ITOOL = 0xF01A2;              // on a tool's boss
constexpr PMIID IID_ITOOLMANAGER = 0xF01A3;       // on kToolManagerBoss
constexpr PMIID IID_ISELECTIONMANAGER = 0xF01A4;  // on kSessionBoss
constexpr PMIID IID_ICOMMANDSEQUENCE = 0xF01A5;   // on kCommandSequenceBoss

// host-private interfaces
constexpr PMIID IID_IHOSTBOSS = 0xF0100;            // every boss answers with itself
constexpr PMIID IID_IPMSTREAM = 0xF0101;            // a stream the host hands out
constexpr PMIID IID_ISESSION = 0xF0102;             // on kSessionBoss
constexpr PMIID IID_IAPPLICATION = 0xF0103;         // on kApplicationBoss
constexpr PMIID IID_IWORKSPACE = 0xF0104;           // on kWorkspaceBoss
constexpr PMIID IID_IK2SERVICEPROVIDER = 0xF0105;   // on a service provider boss
constexpr PMIID IID_IRESPONDER = 0xF0106;           // on a signal responder boss
constexpr PMIID IID_ISIGNALMGR = 0xF0107;           // on kSignalMgrBoss
constexpr PMIID IID_IDOCUMENTSIGNALDATA = 0xF0108;  // on kSignalMgrBoss: the document

// layout and text model, host-private
constexpr PMIID IID_IDOCUMENTLAYER = 0xF0120;   // on kDocumentLayerBoss
constexpr PMIID IID_IFRAMELIST = 0xF0121;       // on kTextStoryBoss: the thread's frames
constexpr PMIID IID_ILINKRESOURCE = 0xF0122;    // on kLinkResourceBoss
constexpr PMIID IID_IHOSTTEXTLAYOUT = 0xF0123;  // host-internal, never handed to plug-ins

// document metadata, host-private
constexpr PMIID IID_IMETADATAACCESS = 0xF0140;    // on kDocBoss: the XMP
constexpr PMIID IID_IMETADATAITERATOR = 0xF0141;  // what IMetaDataAccess iterates with

// menus, shortcuts and dialogs
constexpr PMIID IID_IDIALOGMGR = 0x11C;          // on the application
constexpr PMIID IID_IDOCUMENTSAVEUTILS = 0x15F;  // utility: saves a document
constexpr PMIID IID_ISHORTCUTMANAGER = 0xD203;   // on the application, beside the action manager
constexpr PMIID IID_ISHORTCUTUTILS = 0x1610B;    // utility: shortcut texts
// host-private
constexpr PMIID IID_IACTIONMANAGER = 0xF0180;     // on the application
constexpr PMIID IID_IACTIONCOMPONENT = 0xF0181;   // on a plug-in's action component
constexpr PMIID IID_IACTIVECONTEXT = 0xF0182;     // the context an action runs in
constexpr PMIID IID_IACTIONSTATELIST = 0xF0183;   // states an action component sets
constexpr PMIID IID_IDIALOG = 0xF0184;            // a dialog the dialog manager built
constexpr PMIID IID_IDIALOGCONTROLLER = 0xF0185;  // on a plug-in's dialog boss
constexpr PMIID IID_IOBSERVER = 0xF0186;          // on a plug-in's dialog boss
// what a dialog tells its observer when a button is pressed, and the buttons
constexpr ClassID kTrueStateMessage = 0xF0090;
constexpr WidgetID kOKButtonWidgetID = 0xF0190;
constexpr WidgetID kCancelButton_WidgetID = 0xF0191;

// services, commands, export, files and panels
constexpr PMIID IID_IK2SERVICEREGISTRY = 0x120;  // on the session
constexpr PMIID IID_IPDFEXPORTPREFS = 0x2507;
constexpr PMIID IID_IEXPORTPROVIDER = 0x16317;
constexpr PMIID IID_ISELECTIONUTILS = 0x16103;  // utility: the active selection
constexpr PMIID IID_IPANELUTILS = 0x682;        // utility: panels by widget ID
constexpr PMIID IID_ILAYOUTUIUTILS = 0x1D03E;   // utility: the front document
constexpr PMIID IID_ITEXTCONTROLDATA = 0x603;
constexpr PMIID IID_ICOUNTERCONTROLDATA = 0x60E;
// host-private
constexpr PMIID IID_ICOMMAND = 0xF0160;           // on a command boss
constexpr PMIID IID_IDOCUMENTLIST = 0xF0161;      // on the application
constexpr PMIID IID_ICONTROLVIEW = 0xF0162;       // on panels and widgets
constexpr PMIID IID_IPANELCONTROLDATA = 0xF0163;  // on kPanelBoss: its widgets

// ---- Services ---------------------------------------------------------------
constexpr ServiceID kAfterOpenDocSignalResponderService = 0xE0F;
constexpr ServiceID kAfterSaveDocSignalResponderService = 0xE10;
constexpr ServiceID kBeforeSaveDocSignalResponderService = 0xE11;
constexpr ServiceID kAfterSaveAsDocSignalResponderService = 0xE12;
constexpr ServiceID kBeforeSaveAsDocSignalResponderService = 0xE13;
constexpr ServiceID kAfterSaveACopyDocSignalResponderService = 0xE14;
constexpr ServiceID kBeforeSaveACopyDocSignalResponderService = 0xE16;
constexpr ServiceID kBeforeCloseDocSignalResponderService = 0xE19;
constexpr ServiceID kAfterCloseDocSignalResponderService = 0xE1A;
// export providers (IID_IEXPORTPROVIDER), counted through IID_IK2SERVICEREGISTRY
constexpr ServiceID kExportProviderService = 0x16303;
