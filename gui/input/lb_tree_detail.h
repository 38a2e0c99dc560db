// Helpers the sources of the layer and border tree share; not for use outside gui/input/.
#pragma once

#include <string>

class CLBTreeElem;
class CLBTreeLayer;
class CLvxInParams;
struct SLBTreeContext;

namespace lb_tree_detail {

// "Layer %i", "Border %i".
std::string NumberedLabel(const char* word, int number);
// The input of the tree; CLvxException 6 when the context has none.
CLvxInParams& Params(const SLBTreeContext* context);
// Shows the view of that id unless the document is building its tree.
void ShowView(const SLBTreeContext* context, int viewId);
// A new last layer of `container` (a border or a group) on border slot `slot`, inserted just
// before the layer with index n; item "Layer %i", the container expanded, the layer's defaults.
// Null, after the error box, when the layer list refuses the layer.
CLBTreeLayer* AppendLayer(CLBTreeElem& container, int slot);
// The first (last) child's answer that is ≥ 0, else −1.
int FirstLayerOfChildren(const CLBTreeElem& element);
int LastLayerOfChildren(const CLBTreeElem& element);
// Folders, the root and groups: the editor's folder range becomes the element's layer range.
void SelectLayerRange(const CLBTreeElem& element);
// Copies the children of `from`, from the index `first` on, onto `to`; false at the first copy
// that fails.
bool CopyChildren(const CLBTreeElem& from, CLBTreeElem* to, int first);
// Whether `element` is `other` or lies below it.
bool IsWithin(const CLBTreeElem* element, const CLBTreeElem* other);

} // namespace lb_tree_detail
