// What the host's classes are made of, in one table. A class's interfaces
// come from several rooms of the host (the application boss carries the
// document list, the actions, the dialogs and the shortcuts); they are listed
// here, not spread over the rooms, so that one reader sees a whole class.
// The implementation IDs are in core/HostImplementationIDs.h.
#include "core/HostClasses.h"

#include "HostIDs.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"

namespace pagehost {

namespace {

// Pairs that many layout bosses share.
const InterfacePair kHierarchy{IID_IHIERARCHY, kHostHierarchyImpl};
const InterfacePair kGeometry{IID_IGEOMETRY, kHostGeometryImpl};
const InterfacePair kTransform{IID_ITRANSFORM, kHostTransformImpl};

std::vector<HostClassRow> MakeTable() {
    return {
        // ---- Session, application, workspace, utilities ----
        {kSessionBoss,
         "kSessionBoss",
         {{IID_IK2SERVICEREGISTRY, kHostServiceRegistryImpl},
          {IID_ISESSION, kHostSessionImpl},
          // The selection: its manager, the manager's suites, the layout target.
          {IID_ISELECTIONMANAGER, kHostSelectionManagerImpl},
          {IID_ILAYOUTSELECTIONSUITE, kHostLayoutSelectionSuiteImpl},
          {IID_ITEXTSELECTIONSUITE, kHostTextSelectionSuiteImpl},
          {IID_ILAYOUTTARGET, kHostLayoutTargetImpl}}},
        {kApplicationBoss,
         "kApplicationBoss",
         {{IID_IAPPLICATION, kHostApplicationImpl},
          {IID_IDOCUMENTLIST, kHostDocumentListImpl},
          {IID_IACTIONMANAGER, kHostActionManagerImpl},
          {IID_IDIALOGMGR, kHostDialogMgrImpl},
          {IID_ISHORTCUTMANAGER, kHostShortcutManagerImpl}}},
        {kWorkspaceBoss, "kWorkspaceBoss", {{IID_IWORKSPACE, kHostWorkspaceImpl}}},
        // The utility interfaces that UtilsBoss::QueryUtils hands out.
        {kUtilsBoss,
         "kUtilsBoss",
         {{IID_ILAYOUTUIUTILS, kHostLayoutUIUtilsImpl},
          {IID_IGEOMETRYUTILS, kHostGeometryUtilsImpl},
          {IID_ILAYOUTUTILS, kHostLayoutUtilsImpl},
          {IID_IDOCUMENTSAVEUTILS, kHostDocumentSaveUtilsImpl},
          {IID_IPANELUTILS, kHostPanelUtilsImpl},
          {IID_ISELECTIONUTILS, kHostSelectionUtilsImpl},
          {IID_ISHORTCUTUTILS, kHostShortcutUtilsImpl},
          {IID_ITOOLBOXUTILS, kHostToolBoxUtilsImpl},
          {IID_IFRAMEUTILS, kHostFrameUtilsImpl},
          {IID_ITEXTUTILS, kHostTextUtilsImpl},
          {IID_ITEXTWRAPUTILS, kHostTextWrapUtilsImpl},
          {IID_ITEXTEDITUTILS, kHostTextEditUtilsImpl},
          {IID_ITABLEUTILS, kHostTableUtilsImpl}}},
        // Tools and the toolbox.
        {kPointerToolBoss, "kPointerToolBoss", {{IID_ITOOL, kHostToolImpl}}},
        {kIBeamToolBoss, "kIBeamToolBoss", {{IID_ITOOL, kHostToolImpl}}},
        {kToolManagerBoss, "kToolManagerBoss", {{IID_ITOOLMANAGER, kHostToolManagerImpl}}},

        // ---- The document and its parts ----
        {kDocBoss,
         "kDocBoss",
         {{IID_IDOCUMENT, kHostDocumentImpl},
          {IID_ISPREADLIST, kHostSpreadListImpl},
          {IID_IMASTERSPREADLIST, kHostMasterSpreadListImpl},
          {IID_IPAGELIST, kHostPageListImpl},
          {IID_ILINKMANAGER, kHostLinkManagerImpl},
          {IID_IMETADATAACCESS, kHostMetaDataAccessImpl},
          {IID_IHOSTTEXTLAYOUT, kHostTextLayoutImpl}}},
        {kDocumentLayerBoss, "kDocumentLayerBoss", {}},
        {kTextStoryBoss,
         "kTextStoryBoss",
         {{IID_ITEXTMODEL, kHostTextModelImpl},
          {IID_IFRAMELIST, kHostFrameListImpl},
          {IID_ITEXTPARCELLIST, kHostTextParcelListImpl},
          {IID_IPARCELLIST, kHostParcelListImpl},
          {IID_IPARCELCOMPOSER, kHostParcelComposerImpl},
          {IID_IFRAMELISTCOMPOSER, kHostFrameListComposerImpl},
          {IID_IITEMLOCKDATA, kHostItemLockDataImpl},
          {IID_ITEXTMODELCMDS, kHostTextModelCmdsImpl}}},
        {kLinkBoss, "kLinkBoss", {{IID_ILINK, kHostLinkImpl}}},
        {kLinkResourceBoss, "kLinkResourceBoss", {{IID_ILINKRESOURCE, kHostLinkResourceImpl}}},

        // ---- Layout: spreads, layers, pages ----
        {kSpreadBoss, "kSpreadBoss", {kHierarchy, kGeometry, kTransform}},
        {kMasterPagesBoss,
         "kMasterPagesBoss",
         {kHierarchy, {IID_IMASTERSPREAD, kHostMasterSpreadImpl}, kGeometry, kTransform}},
        {kSpreadLayerBoss, "kSpreadLayerBoss", {kHierarchy}},
        {kPageBoss,
         "kPageBoss",
         {kHierarchy, {IID_IMASTERPAGE, kHostMasterPageImpl}, kGeometry, kTransform}},

        // ---- Page items ----
        {kSplineItemBoss,
         "kSplineItemBoss",
         {kHierarchy,
          kGeometry,
          kTransform,
          {IID_IGRAPHICFRAMEDATA, kHostGraphicFrameDataImpl},
          {IID_ITEXTINSET, kHostFrameTextInsetImpl},
          {IID_ISTANDOFF, kHostStandOffImpl}}},
        {kMultiColumnItemBoss,
         "kMultiColumnItemBoss",
         {kHierarchy,
          kGeometry,
          kTransform,
          {IID_IMULTICOLUMNTEXTFRAME, kHostMultiColumnTextFrameImpl},
          {IID_IFRAMECOMPOSER, kHostFrameComposerImpl},
          {IID_ITEXTCOLUMNSIZER, kHostTextColumnSizerImpl}}},
        {kFrameItemBoss,
         "kFrameItemBoss",
         {kHierarchy,
          kGeometry,
          kTransform,
          {IID_ITEXTFRAMECOLUMN, kHostTextFrameColumnImpl},
          {IID_IPARCEL, kHostParcelImpl}}},
        {kGroupItemBoss, "kGroupItemBoss", {kHierarchy, kGeometry, kTransform}},
        {kGuideItemBoss, "kGuideItemBoss", {kHierarchy, kGeometry, kTransform}},
        {kImageItem, "kImageItem", {kHierarchy, kGeometry, kTransform}},
        {kPlacedPDFItemBoss, "kPlacedPDFItemBoss", {kHierarchy, kGeometry, kTransform}},
        {kEPSItem, "kEPSItem", {kHierarchy, kGeometry, kTransform}},
        {kPICTItem, "kPICTItem", {kHierarchy, kGeometry, kTransform}},
        {kWMFItem, "kWMFItem", {kHierarchy, kGeometry, kTransform}},
        {kDCSItemBoss, "kDCSItemBoss", {kHierarchy, kGeometry, kTransform}},
        // An inline frame only holds its item; its place is its anchor.
        {kInlineBoss, "kInlineBoss", {kHierarchy}},
        // Text of a placed EPS: a page item of the host's that documents of this
        // host never hold; it is known so that a database can make one.
        {kEPSTextItemBoss, "kEPSTextItemBoss", {kGeometry, kTransform}},

        // ---- Commands and export ----
        // Editing commands with data interfaces.
        {kSetTextInsetCmdBoss,
         "kSetTextInsetCmdBoss",
         {{IID_ICOMMAND, kHostSetTextInsetCmdImpl}, {IID_ITEXTINSET, kHostTextInsetDataImpl}}},
        {kSetTextColumnsCmdBoss,
         "kSetTextColumnsCmdBoss",
         {{IID_ICOMMAND, kHostSetTextColumnsCmdImpl},
          {IID_ITEXTCOLUMNDATA, kHostTextColumnDataImpl}}},
        {kUnthreadTextFrameCmdBoss,
         "kUnthreadTextFrameCmdBoss",
         {{IID_ICOMMAND, kHostUnthreadTextFrameCmdImpl}}},
        {kDeletePageItemCmdBoss,
         "kDeletePageItemCmdBoss",
         {{IID_ICOMMAND, kHostDeletePageItemCmdImpl}}},
        {kThreadTextFramesCmdBoss,
         "kThreadTextFramesCmdBoss",
         {{IID_ICOMMAND, kHostThreadTextFramesCmdImpl}}},
        {kCopyStoryRangeCmdBoss,
         "kCopyStoryRangeCmdBoss",
         {{IID_ICOMMAND, kHostCopyStoryRangeCmdImpl},
          {IID_IUIDDATA, kHostUIDDataImpl},
          {IID_IRANGEDATA, kHostRangeDataImpl},
          {IID_ITARGETRANGEDATA, kHostTargetRangeDataImpl}}},
        // Commands whose edit the host sets when it makes them.
        {kInsertTextCmdBoss, "kInsertTextCmdBoss", {{IID_ICOMMAND, kHostEditCmdImpl}}},
        {kDeleteTextCmdBoss, "kDeleteTextCmdBoss", {{IID_ICOMMAND, kHostEditCmdImpl}}},
        {kReplaceTextCmdBoss, "kReplaceTextCmdBoss", {{IID_ICOMMAND, kHostEditCmdImpl}}},
        {kMoveStoryTextCmdBoss, "kMoveStoryTextCmdBoss", {{IID_ICOMMAND, kHostEditCmdImpl}}},
        {kSetTextWrapCmdBoss, "kSetTextWrapCmdBoss", {{IID_ICOMMAND, kHostEditCmdImpl}}},
        {kCreateTextFrameCmdBoss, "kCreateTextFrameCmdBoss", {{IID_ICOMMAND, kHostEditCmdImpl}}},
        {kCreateRectangleFrameCmdBoss,
         "kCreateRectangleFrameCmdBoss",
         {{IID_ICOMMAND, kHostEditCmdImpl}}},
        {kCommandSequenceBoss,
         "kCommandSequenceBoss",
         {{IID_ICOMMANDSEQUENCE, kHostCommandSequenceImpl}}},
        {kSetPDFExportPrefsCmdBoss,
         "kSetPDFExportPrefsCmdBoss",
         {{IID_ICOMMAND, kHostSetPDFExportPrefsCmdImpl},
          {IID_IPDFEXPORTPREFS, kHostPDFExportPrefsImpl}}},
        {kPDFExportProviderBoss,
         "kPDFExportProviderBoss",
         {{IID_IK2SERVICEPROVIDER, kHostExportServiceImpl},
          {IID_IEXPORTPROVIDER, kHostPDFExportProviderImpl}}},
        // The two stand-ins that fault switches put in the provider's place.
        {kRefusingExportProviderBoss,
         "kRefusingExportProviderBoss",
         {{IID_IK2SERVICEPROVIDER, kHostExportServiceImpl},
          {IID_IEXPORTPROVIDER, kHostRefusingExportProviderImpl}}},
        {kThrowingExportProviderBoss,
         "kThrowingExportProviderBoss",
         {{IID_IK2SERVICEPROVIDER, kHostExportServiceImpl},
          {IID_IEXPORTPROVIDER, kHostThrowingExportProviderImpl}}},

        // ---- Panels and widgets ----
        {kPanelBoss,
         "kPanelBoss",
         {{IID_ICONTROLVIEW, kHostControlViewImpl},
          {IID_IPANELCONTROLDATA, kHostPanelControlDataImpl}}},
        {kTextWidgetBoss,
         "kTextWidgetBoss",
         {{IID_ICONTROLVIEW, kHostControlViewImpl},
          {IID_ITEXTCONTROLDATA, kHostTextControlDataImpl}}},
        {kCounterWidgetBoss,
         "kCounterWidgetBoss",
         {{IID_ICONTROLVIEW, kHostControlViewImpl},
          {IID_ICOUNTERCONTROLDATA, kHostCounterControlDataImpl}}},
    };
}

}  // namespace

const std::vector<HostClassRow>& HostClassTable() {
    static const std::vector<HostClassRow> table = MakeTable();
    return table;
}

std::vector<ImplementationID> HostFactoryRecordIDs() {
    // This library's own list: the records of the files that implement them.
    std::vector<ImplementationID> ids;
    for (const InterfaceFactory* record = InterfaceFactory::GetFirst(); record;
         record = record->GetNext()) {
        ids.push_back(record->GetImplementationID());
    }
    return ids;
}

}  // namespace pagehost
