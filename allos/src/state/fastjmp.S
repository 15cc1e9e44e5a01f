// Recovery points without unwinding, in a 32-word buffer whose word 0 keeps
// this thread's COM call-record top (comcalltop): a jump back to a recovery
// point drops the records of the thunk calls it leaves.  Floating-point state
// and the signal mask are left alone.  fast_longjmp(b, v) makes fast_setjmp
// return v as given, 0 too.
//
// System V: words 1-6 hold rbx, rbp, r12-r15, word 7 the caller's stack
// pointer and word 8 the return address.
// Windows x64: words 1-8 hold rbx, rbp, rdi, rsi, r12-r15, word 9 the stack
// pointer, word 10 the return address and words 12-31 xmm6-xmm15, which that
// convention also keeps for the caller.

#ifdef _WIN32
#include "state/tlsblock_win32.inc"

        .section .tls$,"dw"
        .p2align 3
        .globl  comcalltop
comcalltop:
        .quad   0

        .text
        .globl  comcalltop_at
        .p2align 4
comcalltop_at:
        tlsblock
        leaq    comcalltop@SECREL32(%r11), %rax
        ret

        .globl  fast_setjmp
        .p2align 4
fast_setjmp:
        tlsblock
        movq    comcalltop@SECREL32(%r11), %rax
        movq    %rax, (%rcx)
        movq    %rbx, 8(%rcx)
        movq    %rbp, 16(%rcx)
        movq    %rdi, 24(%rcx)
        movq    %rsi, 32(%rcx)
        movq    %r12, 40(%rcx)
        movq    %r13, 48(%rcx)
        movq    %r14, 56(%rcx)
        movq    %r15, 64(%rcx)
        leaq    8(%rsp), %rdx           // the stack pointer once we have returned
        movq    %rdx, 72(%rcx)
        movq    (%rsp), %rdx
        movq    %rdx, 80(%rcx)
        movdqu  %xmm6, 96(%rcx)
        movdqu  %xmm7, 112(%rcx)
        movdqu  %xmm8, 128(%rcx)
        movdqu  %xmm9, 144(%rcx)
        movdqu  %xmm10, 160(%rcx)
        movdqu  %xmm11, 176(%rcx)
        movdqu  %xmm12, 192(%rcx)
        movdqu  %xmm13, 208(%rcx)
        movdqu  %xmm14, 224(%rcx)
        movdqu  %xmm15, 240(%rcx)
        xorl    %eax, %eax
        ret

        .globl  fast_longjmp
        .p2align 4
fast_longjmp:
        tlsblock
        movq    (%rcx), %rax
        movq    %rax, comcalltop@SECREL32(%r11)
        movl    %edx, %eax
        movq    8(%rcx), %rbx
        movq    16(%rcx), %rbp
        movq    24(%rcx), %rdi
        movq    32(%rcx), %rsi
        movq    40(%rcx), %r12
        movq    48(%rcx), %r13
        movq    56(%rcx), %r14
        movq    64(%rcx), %r15
        movdqu  96(%rcx), %xmm6
        movdqu  112(%rcx), %xmm7
        movdqu  128(%rcx), %xmm8
        movdqu  144(%rcx), %xmm9
        movdqu  160(%rcx), %xmm10
        movdqu  176(%rcx), %xmm11
        movdqu  192(%rcx), %xmm12
        movdqu  208(%rcx), %xmm13
        movdqu  224(%rcx), %xmm14
        movdqu  240(%rcx), %xmm15
        movq    72(%rcx), %rsp
        jmpq    *80(%rcx)
#else
        .section .tbss,"awT",@nobits
        .p2align 3
        .globl  comcalltop
        .type   comcalltop, @object
        .size   comcalltop, 8
comcalltop:
        .zero   8

        .text

        .globl  comcalltop_at
        .type   comcalltop_at, @function
        .p2align 4
comcalltop_at:
        .cfi_startproc
        endbr64
        movq    comcalltop@gottpoff(%rip), %rax
        addq    %fs:0, %rax
        ret
        .cfi_endproc
        .size   comcalltop_at, .-comcalltop_at

        .globl  fast_setjmp
        .type   fast_setjmp, @function
        .p2align 4
fast_setjmp:
        .cfi_startproc
        endbr64
        movq    comcalltop@gottpoff(%rip), %rax
        movq    %fs:(%rax), %rax
        movq    %rax, (%rdi)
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
        movq    comcalltop@gottpoff(%rip), %rdx
        movq    (%rdi), %rcx
        movq    %rcx, %fs:(%rdx)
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
#endif
