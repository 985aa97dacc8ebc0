// The order in which a store's tree is written and listed: for each element
// its first child subtree, the element, its same-key chain, then its second
// child subtree. An explicit stack keeps long same-key chains off the call
// stack.
#pragma once

#include <appshell/Variables.h>

#include <corelib/AvlTree.h>

#include <vector>

template <class Visit>
void walkVariables(AvlTreeElem* root, Visit visit)
{
    struct Frame {
        AvlTreeElem* node;
        int stage;
    };
    std::vector<Frame> stack;
    if (root)
        stack.push_back({root, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        AvlTreeElem* node = top.node;
        switch (top.stage++) {
        case 0:
            if (node->getLeft())
                stack.push_back({node->getLeft(), 0});
            break;
        case 1:
            visit(static_cast<ZnVariable*>(node));
            if (node->getSame())
                stack.push_back({node->getSame(), 0});
            break;
        case 2:
            if (node->getRight())
                stack.push_back({node->getRight(), 0});
            break;
        default:
            stack.pop_back();
            break;
        }
    }
}
