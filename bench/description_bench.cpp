// The description of a save at its real size: tens of megabytes, nearly all
// of it the Base64 of the page previews and of the PDF.
//
// Compare within one run:
//   BM_DescriptionEnvelope30MB against BM_DescriptionUtf16ToUtf8_30MB: the
//     envelope around a 30 MB layout part costs at most 3x one conversion of
//     the same text to UTF-8;
//   BM_InsertStreamToXMP30MB against BM_ExempiSetPieces30MB: replacing 30 MB
//     of stored pieces with 30 MB costs at most 2x what the toolkit needs to
//     remove and set the same pieces itself;
//   BM_DescriptionBuildAndStore: the whole build and store of a document
//     whose description is about 30 MB; its counter peak_x_description is
//     the memory the two steps hold at their peak over the description's
//     size (counted at operator new, which the toolkit uses as well), to
//     stay under 8; hwm_x_description is the same read from the process's
//     peak resident size (VmHWM, reset before the step).
//
// The counting operator new below serves the whole benchmark program; it
// counts only while a measurement asks it to.
#include <benchmark/benchmark.h>
#include <exempi/xmp.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "export/CreatePagesPreview.h"
#include "export/LumaInfoEnvelope.h"
#include "export/QEX5PRVResponder.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpInspectLayoutModel.h"
#include "model/TextEncoding.h"
#include "testing/FaultSwitch.h"
#include "unit/host/document/OpenTestDocument.h"

#if PAGELUME_WITH_PDF
#include "export/_SnpRunnerExportDocAsPDF.h"
#endif

// ---- Counting what operator new holds, while asked to ---------------------

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void* CountedAlloc(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    if (gCounting.load(std::memory_order_relaxed)) {
        const long long live = gLive.fetch_add(static_cast<long long>(malloc_usable_size(block))) +
                               static_cast<long long>(malloc_usable_size(block));
        long long peak = gPeak.load();
        while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
        }
    }
    return block;
}

void CountedFree(void* block) noexcept {
    if (block == nullptr)
        return;
    if (gCounting.load(std::memory_order_relaxed))
        gLive.fetch_sub(static_cast<long long>(malloc_usable_size(block)));
    std::free(block);
}

// Bytes held at the peak of `work`, above what was held when it began.
template <class Work>
long long PeakOf(Work&& work) {
    gLive = 0;
    gPeak = 0;
    gCounting = true;
    work();
    gCounting = false;
    return gPeak.load();
}

// The process's peak resident size in bytes since the last reset.
long long ResidentPeak() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024;
    }
    return 0;
}

long long Resident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024;
    }
    return 0;
}

// Makes the peak resident size start again from the current one.
void ResetResidentPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    CountedFree(block);
}
void operator delete[](void* block) noexcept {
    CountedFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    CountedFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    CountedFree(block);
}

namespace {

using pagehost::DocumentBuilder;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;
using pagehost::testing::ScopedFault;

constexpr size_t kDescriptionBytes = 30 * 1000 * 1000;

// A layout part of about 30 MB as the build makes it: page elements, each
// with the Base64 of a 750 kB JPEG, and a few lines of text.
const PMString& LayoutPart() {
    static const PMString part = [] {
        std::string base64;
        for (size_t i = 0; base64.size() < 1000000; ++i)
            base64 +=
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[i * 7 % 64];
        std::string utf8;
        for (int page = 1; utf8.size() < kDescriptionBytes; ++page) {
            utf8 += "<Page ID=\"" + std::to_string(page) +
                    "\">\n<Size>\n<x>215</x>\n<y>279</y>\n"
                    "</Size>\n<Preview>\n<JPEG bytes=\"1000000\" height=\"792\" width=\"612\">\n"
                    "<Data>" +
                    base64 +
                    "</Data>\n</JPEG>\n</Preview>\n<Text Count=\"1\">\n"
                    "<Story bytes=\"26\">\n<Data>Caf\xC3\xA9 \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7 "
                    "&amp; text</Data>\n</Story>\n</Text>\n</Page>\n";
        }
        PMString text;
        convert_strutf_to_pm(utf8, text);
        return text;
    }();
    return part;
}

const PMString kMetaDataPart(
    "<Title>\nA title\n</Title>\n<Topic>\n\n</Topic>\n<Author>\nAnn\n</Author>\n"
    "<SearchDescription>\n\n</SearchDescription>\n<SourceApplication>\npagehost\n"
    "</SourceApplication>\n");

void BM_DescriptionUtf16ToUtf8_30MB(benchmark::State& state) {
    const PMString& layout = LayoutPart();
    for (auto _ : state) {
        std::string out;
        convert_pm_to_strutf(layout, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * layout.Length() * 2);
}
BENCHMARK(BM_DescriptionUtf16ToUtf8_30MB)->Unit(benchmark::kMillisecond);

void BM_DescriptionEnvelope30MB(benchmark::State& state) {
    const PMString& layout = LayoutPart();
    for (auto _ : state) {
        std::string out;
        append_lumainfo_envelope(kMetaDataPart, layout, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * layout.Length() * 2);
}
BENCHMARK(BM_DescriptionEnvelope30MB)->Unit(benchmark::kMillisecond);

// The UTF-8 description of about 30 MB.
const std::string& Description() {
    static const std::string text = [] {
        std::string out;
        append_lumainfo_envelope(kMetaDataPart, LayoutPart(), out);
        return out;
    }();
    return text;
}

// The pieces that storage cuts the description into (its texts are ASCII
// around their cuts, so the cuts fall every 30000 bytes).
std::vector<std::string> Pieces() {
    std::vector<std::string> pieces;
    const std::string& text = Description();
    for (size_t pos = 0; pos < text.size(); pos += QEX5PRVResponder::kLumaInfoPieceBytes)
        pieces.push_back(text.substr(pos, QEX5PRVResponder::kLumaInfoPieceBytes));
    return pieces;
}

void BM_ExempiSetPieces30MB(benchmark::State& state) {
    pagehost::testing::TestHost host;  // initialises the toolkit
    const char* ns = QEX5PRVResponder::kLumaInfoNamespaceURI;
    XmpStringPtr prefix = xmp_string_new();
    xmp_register_namespace(ns, QEX5PRVResponder::kLumaInfoPrefix, prefix);
    xmp_string_free(prefix);
    const std::vector<std::string> pieces = Pieces();
    std::vector<std::string> names;
    for (size_t i = 0; i < pieces.size(); ++i)
        names.push_back("lumaInfo" + std::to_string(i + 1));
    XmpPtr xmp = xmp_new_empty();
    for (size_t i = 0; i < pieces.size(); ++i)
        xmp_set_property(xmp, ns, names[i].c_str(), pieces[i].c_str(), 0);
    for (auto _ : state) {
        for (size_t i = 0; i < names.size() && xmp_has_property(xmp, ns, names[i].c_str()); ++i)
            xmp_delete_property(xmp, ns, names[i].c_str());
        for (size_t i = 0; i < pieces.size(); ++i)
            xmp_set_property(xmp, ns, names[i].c_str(), pieces[i].c_str(), 0);
    }
    xmp_free(xmp);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Description().size()));
}
BENCHMARK(BM_ExempiSetPieces30MB)->Unit(benchmark::kMillisecond);

void BM_InsertStreamToXMP30MB(benchmark::State& state) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Spread();
    OpenDocument& doc = docs.Open(builder);
    InterfacePtr<IDocument> document = OpenTestDocuments::DocumentOf(doc);
    QEX5PRVResponder responder(nullptr);
    responder.m_xmlData = Description();
    responder.InsertStreamToXMP(document);  // the pieces of an earlier save
    for (auto _ : state) {
        responder.InsertStreamToXMP(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Description().size()));
}
BENCHMARK(BM_InsertStreamToXMP30MB)->Unit(benchmark::kMillisecond);

// Twelve pages whose JPEG previews are 1.875 MB each: a description of about
// 30 MB, with the PDF rendition where the deliverable has it.
void BM_DescriptionBuildAndStore(benchmark::State& state) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Story("Body text of the page.");
    for (int spread = 0; spread < 6; ++spread)
        builder.Spread(2)
            .TextFrame({36, 36, 576, 200}, 0, spread * 2)
            .OnPage(1)
            .TextFrame({36, 36, 576, 200}, 0, spread * 2 + 1);
    OpenDocument& doc = docs.Open(builder);
    InterfacePtr<IDocument> document = OpenTestDocuments::DocumentOf(doc);
    ScopedFault bigPreviews(pagehost::faults::kJpegExportNeedsBytes, 1875000);
#if PAGELUME_WITH_PDF
    const bool16 pdf = _SnpRunnerExportDocAsPDF::generateAsPdf_m;
    _SnpRunnerExportDocAsPDF::generateAsPdf_m = kTrue;
#endif
    double peak = 0;
    double hwm = 0;
    size_t size = 0;
    for (auto _ : state) {
        QEX5PRVPageItemCollector collector;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &collector;
        QEX5PRVResponder responder(nullptr);
        const long long residentBefore = Resident();
        ResetResidentPeak();
        const long long held = PeakOf([&] {
            responder.WriteToStream(doc.DocumentRef(), document, responder.m_xmlData);
            responder.InsertStreamToXMP(document);
        });
        const long long residentPeak = ResidentPeak() - residentBefore;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr;
        size = responder.m_xmlData.size();
        peak = static_cast<double>(held) / static_cast<double>(size);
        hwm = static_cast<double>(residentPeak) / static_cast<double>(size);
    }
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF::generateAsPdf_m = pdf;
#endif
    state.counters["description_MB"] = static_cast<double>(size) / 1e6;
    state.counters["peak_x_description"] = peak;
    state.counters["hwm_x_description"] = hwm;
}
BENCHMARK(BM_DescriptionBuildAndStore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
