#pragma once
// A node of an intrusive doubly linked chain. The payload usually owns its
// node (a member), so the node points back at it without owning it; there
// is no list object and no count, only the links. A node unlinks itself when
// it goes, so a chain never keeps a link to a node that is gone.
template <class T>
class CNodeLinker {
 public:
  CNodeLinker() = default;
  explicit CNodeLinker(T* node) : m_node(node) {}
  CNodeLinker(const CNodeLinker&) = delete;
  CNodeLinker& operator=(const CNodeLinker&) = delete;
  ~CNodeLinker() { _unlink(); }

  T* Node() const { return m_node; }
  // Payloads of the neighbours; none at either end.
  T* Next() const { return m_next ? m_next->m_node : nullptr; }
  T* Prev() const { return m_prev ? m_prev->m_node : nullptr; }
  bool IsLinked() const { return m_prev != nullptr || m_next != nullptr; }

  // Inserts `next` right after this node. A missing node, one that is
  // already in a chain, or this node itself (it would close a ring of one)
  // is ignored.
  void LinkNext(CNodeLinker* next) {
    if (next == nullptr || next == this || next->IsLinked()) return;
    __link(next, m_next);
    __link(this, next);
  }

  void Unlink() { _unlink(); }

 private:
  void _unlink() {
    if (!IsLinked()) return;
    __link(m_prev, m_next);
    m_prev = nullptr;
    m_next = nullptr;
  }

  static void __link(CNodeLinker* prev, CNodeLinker* next) {
    if (prev != nullptr) prev->m_next = next;
    if (next != nullptr) next->m_prev = prev;
  }

  CNodeLinker* m_prev = nullptr;
  CNodeLinker* m_next = nullptr;
  T* m_node = nullptr;
};
