// Numbering of the borders of the stack (CInParams::GetBorderIndexByNumber).
#include "model/in_params.h"

int CInParams::GetBorderIndexByNumber(int number) const {
    // The stack's media are layers 0 … count − 1; its borders are held by layers 1 … count − 1,
    // that is nodes 0 … count − 2 (the last node of the list and its border take no part).
    const int last = m_layers.GetCount() - 1;
    if (number < 1 || last < 1 || m_layers.IsEmpty())
        return -1;
    const CLayerNode* node = m_layers.First();
    int remaining = number - 1;
    int current = node->layer.GetBorderIndex();
    for (int k = 2; k <= last && remaining > 0; ++k) {
        node = node->next;
        const int slot = node->layer.GetBorderIndex();
        if (slot != current) {
            --remaining;
            current = slot;
        }
    }
    return remaining == 0 ? current : -1;
}
