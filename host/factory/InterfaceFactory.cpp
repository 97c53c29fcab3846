// The per-library list of factory records. This file is linked into every
// shared object that contributes implementations, with hidden visibility, so
// each library (every plug-in, and the host itself) keeps its own list.
#include "InterfaceFactory.h"

namespace {
const InterfaceFactory*& Head() {
    static const InterfaceFactory* head = nullptr;
    return head;
}
}  // namespace

InterfaceFactory::InterfaceFactory(ImplementationID id, CreateFunc create, DestroyFunc destroy,
                                   SizeFunc size, ReadWriteFunc readWrite, int32 reserved1,
                                   int32 reserved2)
    : fID(id),
      fCreate(create),
      fDestroy(destroy),
      fSize(size),
      fReadWrite(readWrite),
      fReserved1(reserved1),
      fReserved2(reserved2),
      fNext(Head()) {
    Head() = this;
}

const InterfaceFactory* InterfaceFactory::GetFirst() {
    return Head();
}
