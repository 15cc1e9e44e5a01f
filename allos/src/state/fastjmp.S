// Recovery points without unwinding: an 11-word buffer; word 0 is unused,
// words 1-6 hold rbx, rbp, r12-r15, word 7 the caller's stack pointer and
// word 8 the return address.  Floating-point state and the signal mask are
// left alone.  fast_longjmp(b, v) makes fast_setjmp return v as given, 0 too.

        .text

        .globl  fast_setjmp
        .type   fast_setjmp, @function
        .p2align 4
fast_setjmp:
        .cfi_startproc
        endbr64
        movq    %rbx, 8(%rdi)
        movq    %rbp, 16(%rdi)
        movq    %r12, 24(%rdi)
        movq    %r13, 32(%rdi)
        movq    %r14, 40(%rdi)
        movq    %r15, 48(%rdi)
        leaq    8(%rsp), %rdx           // the stack pointer once we have returned
        movq    %rdx, 56(%rdi)
        movq    (%rsp), %rdx
        movq    %rdx, 64(%rdi)
        xorl    %eax, %eax
        ret
        .cfi_endproc
        .size   fast_setjmp, .-fast_setjmp

        .globl  fast_longjmp
        .type   fast_longjmp, @function
        .p2align 4
fast_longjmp:
        .cfi_startproc
        endbr64
#ifdef QUOREL_SANITIZE
        // The frames we leave still carry the address sanitizer's poison.
        pushq   %rdi
        .cfi_adjust_cfa_offset 8
        pushq   %rsi
        .cfi_adjust_cfa_offset 8
        subq    $8, %rsp
        .cfi_adjust_cfa_offset 8
        call    __asan_handle_no_return@PLT
        addq    $8, %rsp
        .cfi_adjust_cfa_offset -8
        popq    %rsi
        .cfi_adjust_cfa_offset -8
        popq    %rdi
        .cfi_adjust_cfa_offset -8
#endif
        movl    %esi, %eax
        movq    8(%rdi), %rbx
        movq    16(%rdi), %rbp
        movq    24(%rdi), %r12
        movq    32(%rdi), %r13
        movq    40(%rdi), %r14
        movq    48(%rdi), %r15
        movq    56(%rdi), %rsp
        jmpq    *64(%rdi)
        .cfi_endproc
        .size   fast_longjmp, .-fast_longjmp

        .section .note.GNU-stack,"",@progbits
