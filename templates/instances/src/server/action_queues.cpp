// The work an instance operation leaves for the outermost end of its server action: deletions
// of generated records and rewrites of files that several instances share. The end carries the
// queues out unless the action recorded an error, and then empties them, and the pending queue.
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "model/AOObjectServer.h"

namespace templatelib {
namespace {

void remove_all(com::Collection &queue) {
  for (int32_t n = queue.get_Count(); n > 0; --n) queue.Remove(com::Variant(1));
}

// Empties a queue, making it when it is missing.
void clear(com::Ptr<com::Collection> &queue) {
  if (queue) {
    remove_all(*queue);
  } else {
    queue = com::make<com::Collection>();
  }
}

}  // namespace

void AOObjectServer::ClearRecordDeleteQueue() { clear(RecordDeleteQueue); }

void AOObjectServer::ClearFileRewriteQueue() { clear(FileRewriteQueue); }

// Each queued shared file is rewritten in turn; one that fails stays as it was and keeps none of
// the others from their rewrite.
void AOObjectServer::FlushFileRewrites() {
  if (!FileRewriteQueue) return;
  for (int32_t i = 1; i <= FileRewriteQueue->get_Count(); ++i) {
    const com::Variant entry = FileRewriteQueue->get_Item(com::Variant(i));
    auto text = [&entry](int32_t k) { return com::CStr(entry.array().get({k})); };
    try {
      RewriteSharedFile(text(3), text(1), text(2), text(4), text(5));
    } catch (const com::Error &) {
    }
  }
}

void AOObjectServer::ClearPendingQueue() {
  if (PendingQueue) remove_all(*PendingQueue);
}

void AOObjectServer::AddPendingItem(const com::Variant &Item) {
  if (!PendingQueue) PendingQueue = com::make<com::Collection>();
  PendingQueue->Add(Item, com::Variant(com::CStr(Item)));
}

}  // namespace templatelib
