// Documents with text frames for the tests of the text-frame and story
// operations: references to their frames and stories, the host's command
// log, a save and reopen, and the names of host behaviour a test waits on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BossUtils.h"
#include "CmdUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "IGraphicFrameData.h"
#include "IItemLockData.h"
#include "IMultiColumnTextFrame.h"
#include "IParcel.h"
#include "ITextColumnSizer.h"
#include "ITextFrameColumn.h"
#include "ITextModel.h"
#include "ITextModelCmds.h"
#include "ITextParcelList.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "core/CommandLog.h"
#include "document/OpenDocument.h"
#include "testing/DocumentBuilder.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagelume_test {

using pagehost::CommandLog;
using pagehost::DocumentBuilder;
using pagehost::ItemId;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;

// The graphic frame of item `id`.
inline UIDRef FrameRef(OpenDocument& doc, ItemId id) {
    return UIDRef(&doc.DB(), doc.Nodes().items.at(id));
}
inline UIDRef StoryRef(OpenDocument& doc, int story) {
    return UIDRef(&doc.DB(), doc.Nodes().stories.at(static_cast<std::size_t>(story)));
}
inline InterfacePtr<ITextModel> Story(OpenDocument& doc, int story) {
    return InterfacePtr<ITextModel>(StoryRef(doc, story), UseDefaultIID());
}
// The column container of a text frame, found through the layout tree.
inline InterfacePtr<IMultiColumnTextFrame> Content(OpenDocument& doc, ItemId id) {
    const auto* node = doc.Nodes().Find(doc.Nodes().items.at(id));
    if (!node || node->children.empty())
        return InterfacePtr<IMultiColumnTextFrame>();
    return OpenTestDocuments::Query<IMultiColumnTextFrame>(doc, node->children.front());
}
// The frame's first column.
inline InterfacePtr<ITextFrameColumn> FirstColumn(OpenDocument& doc, ItemId id) {
    InterfacePtr<IMultiColumnTextFrame> content = Content(doc, id);
    if (!content)
        return InterfacePtr<ITextFrameColumn>();
    return InterfacePtr<ITextFrameColumn>(
        &doc.DB(), content->GetColumnUID(IMultiColumnTextFrame::kFirstColumn), UseDefaultIID());
}
inline std::u16string TextOf(OpenDocument& doc, int story) {
    return doc.Model().stories.at(static_cast<std::size_t>(story)).text;
}

// How many commands of `cls` the host processed.
inline int Processed(OpenTestDocuments& docs, ClassID cls) {
    return CommandLog::Of(docs.host()).Count(cls, CommandLog::Event::Processed);
}
inline std::size_t LogSize(OpenTestDocuments& docs) {
    return CommandLog::Of(docs.host()).Entries().size();
}

// Writes the document to a file of the test's own and opens that file.
inline OpenDocument& SaveAndReopen(OpenTestDocuments& docs, OpenDocument& doc,
                                   const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / (name + "-" + PAGELUME_DELIVERABLE ".json");
    doc.WriteTo(file);
    OpenDocument& again = docs.OpenFile(file);
    std::filesystem::remove(file);
    return again;
}

// The first host behaviour that the operations need and that the host does
// not offer yet on the text frame `frame` of `doc`, by name; empty when
// everything is there. Tests skip on it rather than fail, so that they run
// by themselves once the host has it.
inline std::string MissingHostBehaviour(OpenDocument& doc, ItemId frame,
                                        std::vector<ClassID> commands = {}) {
    InterfacePtr<IPMUnknown> frameUtils(UtilsBoss::QueryUtils(IID_IFRAMEUTILS));
    if (!frameUtils)
        return "the frame utility (0x2C38)";
    InterfacePtr<IGraphicFrameData> frameData(FrameRef(doc, frame), UseDefaultIID());
    if (!frameData)
        return "IGraphicFrameData (0x16CD) on graphic frames";
    InterfacePtr<ITextColumnSizer> sizer(Content(doc, frame), UseDefaultIID());
    if (!sizer)
        return "ITextColumnSizer (0x256) on column containers";
    if (!FirstColumn(doc, frame))
        return "ITextFrameColumn (0xCA13) on columns";
    InterfacePtr<IParcel> parcel(FirstColumn(doc, frame), UseDefaultIID());
    if (!parcel)
        return "IParcel on columns";
    InterfacePtr<ITextModel> story(Content(doc, frame)->QueryTextModel());
    InterfacePtr<IItemLockData> locks(story, UseDefaultIID());
    if (!locks)
        return "the story's lock states (0x2C50)";
    InterfacePtr<ITextModelCmds> textCommands(story, UseDefaultIID());
    if (!textCommands)
        return "the story's text commands (0x2FE)";
    InterfacePtr<ITextParcelList> parcels(story, UseDefaultIID());
    if (!parcels)
        return "the story's text parcel list (0x276)";
    for (ClassID cls : commands) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
        if (!command) {
            char text[64];
            std::snprintf(text, sizeof text, "the command class 0x%X", cls.Get());
            return text;
        }
    }
    return std::string();
}

}  // namespace pagelume_test

// Skips the test, naming what it waits on, while the host lacks it
// (`missing`: a MissingHostBehaviour answer).
#define SKIP_IF_HOST_LACKS(missing)                                \
    if (const std::string missing_ = (missing); !missing_.empty()) \
    GTEST_SKIP() << "waits on the host: " << missing_
